#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Deflate's shortest and longest copy, and how far back one may reach.
constexpr size_t kMinCopy = 3;
constexpr size_t kMaxCopy = 258;
constexpr size_t kWindow = 32768;
constexpr size_t kEndOfBlock = 256;
// The pixel data is split into IDAT chunks of this size.
constexpr size_t kChunkData = size_t{1} << 20;

constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                 4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Code {
  uint32_t bits;  // already in the order they go out
  int length;
};

// A length or distance: its code and the extra bits after it.
struct Symbol {
  Code code;
  Code extra;
};

// Huffman codes go out from their highest bit into a stream filled from the lowest.
uint32_t Reversed(uint32_t code, int length) {
  uint32_t out = 0;
  for (int i = 0; i < length; ++i, code >>= 1) out = (out << 1) | (code & 1);
  return out;
}

// The fixed literal/length code of deflate.
Code FixedCode(uint32_t symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xC0 + symbol - 280, 8), 8};
}

// The last base in the table that is not above `value`.
template <size_t N>
size_t BaseIndex(const std::array<uint16_t, N>& base, size_t value) {
  size_t i = N - 1;
  while (base[i] > value) --i;
  return i;
}

Symbol DistanceSymbol(size_t distance) {
  const size_t i = BaseIndex(kDistanceBase, distance);
  return {{Reversed(static_cast<uint32_t>(i), 5), 5},
          {static_cast<uint32_t>(distance - kDistanceBase[i]), kDistanceExtra[i]}};
}

struct FixedTables {
  std::array<Code, kEndOfBlock + 1> literal;  // the bytes, then the end of the block
  std::array<Symbol, kMaxCopy + 1> length;    // from kMinCopy up

  FixedTables() {
    for (uint32_t s = 0; s <= kEndOfBlock; ++s) literal[s] = FixedCode(s);
    for (size_t n = kMinCopy; n <= kMaxCopy; ++n) {
      const size_t i = BaseIndex(kLengthBase, n);
      length[n] = {FixedCode(static_cast<uint32_t>(257 + i)),
                   {static_cast<uint32_t>(n - kLengthBase[i]), kLengthExtra[i]}};
    }
  }
};

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Put(Code c) {
    bits_ |= uint64_t{c.bits} << count_;
    count_ += c.length;
    for (; count_ >= 8; count_ -= 8, bits_ >>= 8) out_.push_back(static_cast<uint8_t>(bits_));
  }
  void Flush() {
    if (count_ > 0) out_.push_back(static_cast<uint8_t>(bits_));
    bits_ = 0;
    count_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

enum class Copy { None, Left, Up };

// One final fixed-code block. Copies of the pixel to the left or of the row above gather up
// until the kind changes, then go out in pieces deflate can carry.
class Deflater {
 public:
  Deflater(std::vector<uint8_t>& out, size_t pixelBytes, size_t rowBytes)
      : bits_(out), left_(DistanceSymbol(pixelBytes)), up_(DistanceSymbol(rowBytes)) {
    bits_.Put({1, 1});  // the last block
    bits_.Put({1, 2});  // with the fixed codes
  }

  Copy copying() const { return copy_; }
  // Never fewer than kMinCopy bytes at a time.
  void Copied(Copy copy, size_t bytes) {
    if (copy != copy_) EndCopy();
    copy_ = copy;
    length_ += bytes;
  }
  void Literals(const uint8_t* bytes, size_t count) {
    EndCopy();
    for (size_t i = 0; i < count; ++i) bits_.Put(tables().literal[bytes[i]]);
  }
  void Finish() {
    EndCopy();
    bits_.Put(tables().literal[kEndOfBlock]);
    bits_.Flush();
  }

 private:
  static const FixedTables& tables() {
    static const FixedTables t;
    return t;
  }

  void EndCopy() {
    const Symbol& distance = copy_ == Copy::Up ? up_ : left_;
    for (size_t left = length_; left > 0;) {
      // A piece short of kMinCopy may not be left over at the end.
      const size_t piece = left <= kMaxCopy             ? left
                           : left - kMaxCopy < kMinCopy ? left - kMinCopy
                                                        : kMaxCopy;
      const Symbol& length = tables().length[piece];
      bits_.Put(length.code);
      bits_.Put(length.extra);
      bits_.Put(distance.code);
      bits_.Put(distance.extra);
      left -= piece;
    }
    copy_ = Copy::None;
    length_ = 0;
  }

  BitWriter bits_;
  Symbol left_;
  Symbol up_;
  Copy copy_ = Copy::None;
  size_t length_ = 0;
};

// Pixels compare by the channels the file keeps.
class Channels {
 public:
  explicit Channels(bool alpha)
      : mask_(std::bit_cast<uint32_t>(Color32(255, 255, 255, alpha ? 255 : 0))) {}
  bool Same(Color32 a, Color32 b) const {
    return ((std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b)) & mask_) == 0;
  }
  // How many pixels from `a` on match those from `b` on, `count` at most.
  size_t Matching(const Color32* a, const Color32* b, size_t count) const {
    size_t n = 0;
    while (n < count && Same(a[n], b[n])) ++n;
    return n;
  }

 private:
  uint32_t mask_;
};

static_assert(sizeof(Color32) == 4, "Color32 is its four channel bytes, r g b a");

// A row as the file holds it: filter type 0 (none), then the channels. The row has one byte to
// spare at its end: without alpha each pixel's four bytes are stored whole and the next pixel
// overwrites the alpha.
void RowBytes(const Color32* pixels, size_t width, bool alpha, std::vector<uint8_t>& row) {
  uint8_t* at = row.data();
  *at++ = 0;
  if (alpha) {
    std::memcpy(at, pixels, width * sizeof(Color32));
    return;
  }
  for (size_t x = 0; x < width; ++x, at += 3) std::memcpy(at, &pixels[x], sizeof(Color32));
}

// zlib's Adler-32 checksum, 16 bytes a step where SSE2 is there. A block of bytes adds
// sum(bytes) to a and, to b, n * a plus each byte times the count of bytes from it to the end.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  constexpr uint32_t kMod = 65521;
  // The most bytes before 32-bit sums must be reduced, a multiple of 16.
  constexpr size_t kBlock = 5552 / 16 * 16;
  uint32_t a = adler & 0xffff;
  uint32_t b = adler >> 16;
  while (size > 0) {
    size_t n = std::min(size, kBlock);
    size -= n;
#if defined(__SSE2__)
    const size_t chunks = n / 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sum = zero;       // the block's bytes so far, in two 64-bit halves
    __m128i before = zero;    // the sum before each chunk, added up
    __m128i weighted = zero;  // each chunk's bytes weighted 16 down to 1, four 32-bit lanes
    for (size_t c = 0; c < chunks; ++c, data += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
      before = _mm_add_epi64(before, sum);
      sum = _mm_add_epi64(sum, _mm_sad_epu8(bytes, zero));
      weighted = _mm_add_epi32(
          weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights)));
    }
    std::array<uint64_t, 2> sums{};
    std::array<uint64_t, 2> befores{};
    std::array<uint32_t, 4> weights{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data()), sum);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(befores.data()), before);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(weights.data()), weighted);
    const uint64_t bytes = chunks * 16;
    const uint64_t newB = b + bytes * a + 16 * (befores[0] + befores[1]) + weights[0] + weights[1] +
                          weights[2] + weights[3];
    a = static_cast<uint32_t>((a + sums[0] + sums[1]) % kMod);
    b = static_cast<uint32_t>(newB % kMod);
    n -= chunks * 16;
#endif
    for (; n > 0; --n) {
      a += *data++;
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& file, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian(file, static_cast<uint32_t>(size));
  const size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data, data + size);
  PutBigEndian(file, static_cast<uint32_t>(
                         crc32(0, file.data() + start, static_cast<uInt>(file.size() - start))));
}

// The zlib stream of the rows, top row first.
std::vector<uint8_t> PixelStream(const std::vector<Color32>& pixels, size_t width, size_t height,
                                 bool alpha) {
  const size_t pixelBytes = alpha ? 4 : 3;
  const size_t rowBytes = 1 + width * pixelBytes;
  // Deflate with a 32 KiB window and no preset dictionary.
  std::vector<uint8_t> stream{0x78, 0x01};
  Deflater deflater(stream, pixelBytes, rowBytes);
  std::vector<uint8_t> row(rowBytes + 1);
  const Channels channels(alpha);
  uint32_t adler = 1;
  for (size_t r = 0; r < height; ++r) {
    const Color32* p = pixels.data() + (height - 1 - r) * width;
    const Color32* above = r > 0 && rowBytes <= kWindow ? p + width : nullptr;
    RowBytes(p, width, alpha, row);
    adler = Adler32(adler, row.data(), rowBytes);
    for (size_t x = 0; x < width;) {
      // The filter byte goes with the row's first pixel: the row above starts with the same.
      const size_t filter = x == 0 ? 1 : 0;
      const size_t up = above ? channels.Matching(p + x, above + x, width - x) : 0;
      const size_t left = x > 0 ? channels.Matching(p + x, p + x - 1, width - x) : 0;
      // The longer copy; on a tie the one already going.
      const Copy copy =
          left > up || (left == up && deflater.copying() == Copy::Left) ? Copy::Left : Copy::Up;
      const size_t n = copy == Copy::Up ? up : left;
      if (n == 0) {
        deflater.Literals(row.data() + (x == 0 ? 0 : 1 + x * pixelBytes), filter + pixelBytes);
        ++x;
        continue;
      }
      deflater.Copied(copy, filter + n * pixelBytes);
      x += n;
    }
  }
  deflater.Finish();
  PutBigEndian(stream, adler);
  return stream;
}

}  // namespace

std::vector<uint8_t> PngEncoder::Encode(const std::vector<Color32>& pixels, int width, int height,
                                        bool alpha) {
  const auto w = static_cast<size_t>(std::max(width, 0));
  const auto h = static_cast<size_t>(std::max(height, 0));
  if (w == 0 || h == 0 || pixels.size() != w * h) return {};
  const std::vector<uint8_t> stream = PixelStream(pixels, w, h, alpha);

  std::vector<uint8_t> file(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(w));
  PutBigEndian(header, static_cast<uint32_t>(h));
  // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, not interlaced.
  header.insert(header.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  PutChunk(file, "IHDR", header.data(), header.size());
  const uint8_t perceptual = 0;
  PutChunk(file, "sRGB", &perceptual, 1);
  for (size_t at = 0; at < stream.size(); at += kChunkData)
    PutChunk(file, "IDAT", stream.data() + at, std::min(kChunkData, stream.size() - at));
  PutChunk(file, "IEND", nullptr, 0);
  return file;
}

}  // namespace engine
