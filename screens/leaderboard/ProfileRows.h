#pragma once
// The backend's leaderboard entries as the profile lists the leaderboard cells read: each entry
// wrapped as a profile (ProfileOf), the list keeping the entries in the order given.
#include <utility>
#include <vector>

#include "player/FBProfile.h"

namespace game {

template <class Model>
struct ProfileOf : IProfileModel {
  Model model;
  explicit ProfileOf(Model m) : model(std::move(m)) {}
};

template <class Model>
class ProfileRows : public IListProfileModel {
 public:
  explicit ProfileRows(const std::vector<Model>& entries) {
    rows_.reserve(entries.size());
    for (const Model& entry : entries) rows_.emplace_back(entry);
  }
  const ProfileOf<Model>* GetModelAt(int index) const override {
    return index >= 0 && index < Count() ? &rows_[static_cast<std::size_t>(index)] : nullptr;
  }
  int Count() const override { return static_cast<int>(rows_.size()); }

 private:
  std::vector<ProfileOf<Model>> rows_;
};

}  // namespace game
