#pragma once
// The one place where the instrument-era layout unit meets Qt. Window layouts and
// hot zones are given in twips (1/1440 inch); everything in the views works in
// Qt's device-independent pixels (1/96 inch at 100 % scaling), so a layout keeps its
// physical size on high-DPI screens and Qt alone deals with the device pixel ratio.

namespace Twips {

constexpr double Per_Pixel = 1440.0 / 96.0;  // 15 twips per device-independent pixel

constexpr double To_Px(double twips) { return twips / Per_Pixel; }
constexpr double From_Px(double px) { return px * Per_Pixel; }

}  // namespace Twips
