#include "core/fits_samples.h"

#include <cmath>

#include "platform/convert.h"

namespace tolmek::fits {

void DecodeSamples(SampleKind kind, const unsigned char* src, size_t n, double* dst) {
  switch (kind) {
    case SampleKind::kInt16:
      for (size_t i = 0; i < n; ++i, src += 2) dst[i] = static_cast<int16_t>(src[0] << 8 | src[1]);
      break;
    case SampleKind::kInt16Offset:
      // The signed value plus 32768 is the pattern with its top bit flipped, read unsigned.
      for (size_t i = 0; i < n; ++i, src += 2) dst[i] = (src[0] ^ 0x80) << 8 | src[1];
      break;
    case SampleKind::kUnsigned16:
      for (size_t i = 0; i < n; ++i, src += 2) dst[i] = src[0] << 8 | src[1];
      break;
    case SampleKind::kInt32:
      for (size_t i = 0; i < n; ++i, src += 4) dst[i] = static_cast<int32_t>(Load32(src));
      break;
    case SampleKind::kReal32:
      for (size_t i = 0; i < n; ++i, src += 4) dst[i] = DecodeReal32(Load32(src));
      break;
    case SampleKind::kReal64:
      for (size_t i = 0; i < n; ++i, src += 8) dst[i] = std::bit_cast<double>(Load64(src));
      break;
  }
}

size_t FirstOverflowReal64(const unsigned char* src, size_t n) {
  for (size_t i = 0; i < n; ++i, src += 8)
    if ((src[0] & 0x7F) == 0x7F && (src[1] & 0xF0) == 0xF0) return i;
  return n;
}

namespace {

EncodeStop Classify(double v) { return std::isfinite(v) ? EncodeStop::kOutOfRange : EncodeStop::kNotFinite; }

}  // namespace

EncodeResult EncodeSamples(int code, const double* src, size_t n, unsigned char* dst, bool limit65535) {
  switch (code) {
    case 16:
      for (size_t i = 0; i < n; ++i, dst += 2) {
        double v = src[i];
        // The bounds are the halves that still round into the type (ties go to even).
        if (!(v >= -32768.5 && v < 32767.5)) {
          if (limit65535 && v > 65535 && std::isfinite(v)) return {EncodeStop::kAbove65535, i};
          return {Classify(v), i};
        }
        uint16_t k = static_cast<uint16_t>(CInt(v));
        dst[0] = static_cast<unsigned char>(k >> 8);
        dst[1] = static_cast<unsigned char>(k);
      }
      break;
    case 17:
      for (size_t i = 0; i < n; ++i, dst += 2) {
        double v = src[i];
        if (!(v >= -0.5 && v < 65535.5)) return {Classify(v), i};
        uint16_t k = static_cast<uint16_t>(CLng(v) - 32768);
        dst[0] = static_cast<unsigned char>(k >> 8);
        dst[1] = static_cast<unsigned char>(k);
      }
      break;
    case 32:
      for (size_t i = 0; i < n; ++i, dst += 4) {
        double v = src[i];
        if (!(v >= -2147483648.5 && v < 2147483647.5)) return {Classify(v), i};
        Store32(dst, static_cast<uint32_t>(CLng(v)));
      }
      break;
    case -32:
      for (size_t i = 0; i < n; ++i, dst += 4) {
        uint32_t bits;
        if (!EncodeReal32(src[i], bits)) return {Classify(src[i]), i};
        Store32(dst, bits);
      }
      break;
    default:
      return {EncodeStop::kOutOfRange, 0};
  }
  return {EncodeStop::kNone, n};
}

}  // namespace tolmek::fits
