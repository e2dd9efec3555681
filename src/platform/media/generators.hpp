#pragma once
// Small media made on the spot: the development server serves them in place of the
// game's sound and video files, and the tests play them.
#include <cstdint>
#include <vector>

namespace qf::media {

// A sine tone as a 16-bit mono 22050 Hz WAV file.
std::vector<std::uint8_t> generateToneWav(double freqHz, int ms);
// The same as a 44100 Hz mono MP3 (the format of the game's sound files). Empty when
// libavcodec has no MP3 encoder.
std::vector<std::uint8_t> generateToneMp3(double freqHz, int ms);

// A short video (Matroska with MPEG-4 Part 2, or Motion JPEG when that encoder is missing)
// of `frames` frames at `fps`. Frame i has its top half (rows above (height/2) rounded
// down to even) in testClipColour(i) and the rest black. Width and height are rounded up to even numbers.
// Empty when no encoder is available.
std::vector<std::uint8_t> generateTestClip(int width, int height, int frames, int fps = 25);

// The top-half colour of frame i of a generated clip (0xRRGGBB): red, green, blue, white, ...
std::uint32_t testClipColour(int frame);

}  // namespace qf::media
