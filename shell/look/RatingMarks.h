#pragma once
// How a rating of 0 to 6 shows on a row of three marks: stars for 0 to 3; from 4 on, crowns (the
// three stars are earned), 1 to 3 of them. The first `lit` marks are lit.
namespace game {

struct RatingMarks {
  static constexpr int kMarks = 3;

  bool crowns = false;
  int lit = 0;

  static constexpr RatingMarks Of(int rating) {
    return rating > kMarks ? RatingMarks{true, rating - kMarks} : RatingMarks{false, rating};
  }
};

}  // namespace game
