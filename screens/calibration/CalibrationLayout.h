#pragma once
// Builds the screen "Calibration" into the active scene: title and instruction, the lane with its
// line and falling tiles (the tap area), the tap counter, the two offsets with their -1/+1 buttons,
// and Start, Reset and Back.
namespace game {

class CalibrationScreen;

class CalibrationLayout {
 public:
  static CalibrationScreen* Build();
};

}  // namespace game
