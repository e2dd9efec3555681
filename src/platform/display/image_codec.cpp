/*
 * Converts between PNG or JPEG bytes and BitmapData, which holds premultiplied ARGB words.
 * Decoding picks a library by the leading bytes, checks the size from the header before it
 * allocates the picture, and returns null when the data is refused. Encoding takes the pixels back
 * to straight colour first and returns no bytes for an empty picture or a library error. libjpeg
 * reports fatal errors through a callback that jumps back into the calling function, so both JPEG
 * functions set that up before they create their codec object.
 */
#include "platform/display/image_codec.hpp"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace qf {

namespace {
// Each side is checked as well as the product, which is taken in 64 bits so that it can't wrap.
bool sizeOk(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxDecodedSide && h <= kMaxDecodedSide && w * h <= kMaxDecodedPixels;
}

// mgr must stay the first member: libjpeg only hands back a pointer to it, and jpegFail casts that
// to JpegError to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// An error_exit handler must not return to libjpeg, and the default one ends the process, so this
// jumps to the setjmp of the function that owns cinfo.
void jpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}
}  // namespace

BitmapDataPtr decodePng(std::span<const std::uint8_t> bytes) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
  if (!sizeOk(img.width, img.height)) {
    png_image_free(&img);
    return nullptr;
  }
  // Straight into the bitmap's own storage, as 0xAARRGGBB words in native order, so the
  // decode needs no second buffer of the picture's size; premultiplied in place after.
  img.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  auto bmp = std::make_shared<BitmapData>(static_cast<int>(img.width), static_cast<int>(img.height), true, 0);
  std::uint32_t* d = bmp->data();
  if (!png_image_finish_read(&img, nullptr, d, static_cast<png_int_32>(img.width * 4), nullptr)) {
    png_image_free(&img);
    return nullptr;
  }
  for (std::size_t i = 0, n = static_cast<std::size_t>(img.width) * img.height; i < n; ++i)
    d[i] = BitmapData::premultiply(d[i]);
  return bmp;
}

BitmapDataPtr decodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return nullptr;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  // Everything that must be released after a longjmp lives outside this frame's locals.
  std::vector<std::uint8_t> line;
  BitmapDataPtr out;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeOk(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  // Grey and YCbCr pictures come out as three bytes per pixel, as the line buffer expects. A
  // colour space that libjpeg can't convert ends in jpegFail and a null result.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  // One line at a time into the bitmap: no second buffer of the picture's size.
  out = std::make_shared<BitmapData>(w, h, false);
  line.resize(static_cast<std::size_t>(w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint32_t* d = out->row(static_cast<int>(cinfo.output_scanline));
    JSAMPROW row = line.data();
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    for (int x = 0; x < w; ++x)
      d[x] = 0xFF000000u | (std::uint32_t(line[x * 3]) << 16) | (std::uint32_t(line[x * 3 + 1]) << 8) | line[x * 3 + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// Goes by the signature at the start of the data. Each length test comes first so that short input
// is never read past its end.
BitmapDataPtr decodeImage(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decodePng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes);
  return nullptr;
}

Bytes encodePng(const BitmapData& bitmap) {
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bitmap.width()) * bitmap.height() * 4);
  const std::uint32_t* s = bitmap.data();
  for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
    std::uint32_t p = BitmapData::unpremultiply(s[i]);
    rgba[i * 4] = (p >> 16) & 0xFF;
    rgba[i * 4 + 1] = (p >> 8) & 0xFF;
    rgba[i * 4 + 2] = p & 0xFF;
    rgba[i * 4 + 3] = p >> 24;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(bitmap.width());
  img.height = static_cast<png_uint_32>(bitmap.height());
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the needed size. The second call writes the data and
  // sets size to the bytes used, hence the final resize.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  Bytes out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

Bytes encodeJpeg(const BitmapData& bitmap, int quality) {
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return {};
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.width()) * 3);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return {};
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates and grows mem itself, and jpeg_destroy_compress doesn't release it, so the
  // error path and the normal one both free it.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
  cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that must be set first; the quality is then applied
  // on top of them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint32_t* s = bitmap.row(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < bitmap.width(); ++x) {
      // JPEG has no alpha, so only the straight colour is kept: a half transparent red pixel is
      // stored as full red.
      std::uint32_t p = BitmapData::unpremultiply(s[x]);
      row[x * 3] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(mem, mem + memSize);
  std::free(mem);
  return out;
}

}  // namespace qf
