#pragma once
// A field naming an asset file: AssetRef<AnimatorController> written "baseC" in a scene
// is controllers/baseC.json below the asset folder. Reading the field loads the file, so
// a missing or broken one is a problem of the scene that names it.
//
// An asset class A gives: kTypeName; kAssetFolder, the folder below the asset root;
// kAssetExtensions when its files are not ".json" (an array, tried in order); and
//   static std::shared_ptr<const A> ReadAsset(const std::filesystem::path& file,
//                                             const std::string& shown,
//                                             std::vector<std::string>& problems);

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/TypeInfo.h"

namespace engine {

template <class A>
class AssetRef {
 public:
  AssetRef() = default;
  // An asset made in code rather than read from a file.
  AssetRef(std::string name, std::shared_ptr<const A> asset) : name_(std::move(name)), asset_(std::move(asset)) {}

  // The asset of that name below `root` (the game's asset folder when empty); empty,
  // with the problems, when it cannot be had.
  static AssetRef Load(std::string_view name, std::vector<std::string>& problems, const std::string& root = {}) {
    auto asset = std::static_pointer_cast<const A>(assets::Load(root, A::kAssetFolder, name, &Read, problems, Extensions()));
    return asset ? AssetRef(std::string(name), std::move(asset)) : AssetRef();
  }

  const std::string& Name() const { return name_; }
  const A* Get() const { return asset_.get(); }
  const A* operator->() const { return asset_.get(); }
  const A& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const A>& Shared() const { return asset_; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

  static void DescribeValueType(TypeInfo& info) {
    info.name = A::kTypeName;
    info.kind = ValueKind::Asset;
    info.assetFolder = A::kAssetFolder;
    info.assetName = [](const void* value) -> const std::string& { return static_cast<const AssetRef*>(value)->name_; };
    info.assetLoad = [](void* value, const std::string& name, const std::string& root,
                        std::vector<std::string>& problems) {
      auto& ref = *static_cast<AssetRef*>(value);
      if (name.empty()) {
        ref = {};
        return true;
      }
      AssetRef loaded = Load(name, problems, root);
      if (!loaded) return false;
      ref = std::move(loaded);
      return true;
    };
    info.assetCopy = [](const void* source, void* target) {
      *static_cast<AssetRef*>(target) = *static_cast<const AssetRef*>(source);
    };
  }

 private:
  static std::span<const char* const> Extensions() {
    if constexpr (requires { A::kAssetExtensions; }) {
      return A::kAssetExtensions;
    } else {
      return assets::kJsonExtension;
    }
  }

  static std::shared_ptr<const void> Read(const std::filesystem::path& file, const std::string& shown,
                                          std::vector<std::string>& problems) {
    return A::ReadAsset(file, shown, problems);
  }

  std::string name_;
  std::shared_ptr<const A> asset_;
};

}  // namespace engine
