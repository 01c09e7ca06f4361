/*
 * Joins the non-empty parts of a problem with ": " before its message, and a list of problems into
 * text with a newline after each.
 */
#include "platform/core/Diagnostics.h"

namespace engine {

std::string Diagnostic::ToString() const {
  std::string text = file;
  for (const std::string* part : {&object, &field}) {
    if (part->empty()) continue;
    text += (text.empty() ? "" : ": ") + *part;
  }
  return text + (text.empty() ? "" : ": ") + message;
}

std::string Diagnostics::ToString() const {
  std::string text;
  for (const Diagnostic& item : items_) text += item.ToString() + "\n";
  return text;
}

}  // namespace engine
