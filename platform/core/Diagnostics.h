#pragma once
// Problems found in asset files, each naming the file, the object's path and the field,
// collected so that a file's errors are reported all at once.

#include <string>
#include <vector>

namespace engine {

struct Diagnostic {
  std::string file;
  std::string object;  // path within the scene or prefab; empty for the file as a whole
  std::string field;   // "Component.field", or empty
  std::string message;

  // "file: object: field: message", leaving out the empty parts.
  std::string ToString() const;
};

class Diagnostics {
 public:
  void Add(std::string file, std::string object, std::string field, std::string message) {
    items_.push_back({std::move(file), std::move(object), std::move(field), std::move(message)});
  }
  bool Empty() const { return items_.empty(); }
  std::size_t Count() const { return items_.size(); }
  const std::vector<Diagnostic>& Items() const { return items_; }
  // Every problem, one per line.
  std::string ToString() const;

 private:
  std::vector<Diagnostic> items_;
};

}  // namespace engine
