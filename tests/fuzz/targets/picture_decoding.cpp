// Pictures from the content server: decodeImage (the signature picks the decoder), decodePng
// and decodeJpeg, the first byte choosing which. A picture that decodes is within the decode
// limits, premultiplied, and the same when its pixels are dropped and decoded again.
#include <cstdlib>
#include <span>

#include "fuzz_game.hpp"
#include "fuzz_target.hpp"
#include "platform/display/image_codec.hpp"

QF_FUZZ_TARGET(picture_decoding) {
  using namespace qf;
  const std::size_t decoder = fuzz::pick(data, size, 3);
  const std::span<const std::uint8_t> bytes(data, size);
  auto decode = [&] {
    return decoder == 0 ? decodeImage(bytes) : decoder == 1 ? decodePng(bytes) : decodeJpeg(bytes);
  };
  BitmapDataPtr picture = decode();
  if (!picture) return 0;
  const int w = picture->width(), h = picture->height();
  if (w <= 0 || h <= 0 || w > kMaxDecodedSide || h > kMaxDecodedSide ||
      static_cast<std::int64_t>(w) * h > kMaxDecodedPixels)
    std::abort();  // past the limits
  const std::uint32_t* p = picture->data();
  const std::size_t n = static_cast<std::size_t>(w) * h;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = p[i] >> 24;
    if (((p[i] >> 16) & 0xFF) > a || ((p[i] >> 8) & 0xFF) > a || (p[i] & 0xFF) > a) std::abort();  // not premultiplied
  }
  // The image cache drops pixels and decodes them again from the same bytes.
  const BitmapData first = *picture;
  picture->setRemake(decode);
  if (!picture->dropPixels()) std::abort();
  const std::uint32_t* again = picture->data();
  for (std::size_t i = 0; i < n; ++i)
    if (again[i] != first.data()[i]) std::abort();  // decoded differently the second time
  return 0;
}
