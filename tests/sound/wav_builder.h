// Builds WAV files byte by byte for the sound tests: any "fmt " fields, extra
// chunks, and data whose samples tell where they came from.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

inline void PutU16(std::string &s, uint32_t v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}
inline void PutU32(std::string &s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

struct FmtFields {
  uint16_t tag = 1, channels = 2;
  uint32_t rate = 44100, avg = 176400;
  uint16_t align = 4, bits = 16;
};

inline FmtFields Pcm16(uint16_t channels, uint32_t rate) {
  FmtFields f;
  f.channels = channels;
  f.rate = rate;
  f.align = static_cast<uint16_t>(2 * channels);
  f.avg = f.align * rate;
  return f;
}

// The 16-byte PCM body, or WAVEFORMATEX plus extra bytes.
inline std::string FmtBody(const FmtFields &f, const std::string &extra = "", bool ex = false) {
  std::string b;
  PutU16(b, f.tag);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  PutU32(b, f.avg);
  PutU16(b, f.align);
  PutU16(b, f.bits);
  if (ex || !extra.empty()) {
    PutU16(b, static_cast<uint32_t>(extra.size()));
    b += extra;
  }
  return b;
}

// ADPCM extra fields: samples per block, the pair count, the pairs (standard table).
inline std::string AdpcmExtra(uint16_t samples_per_block, int pairs = 7, int declared = -1) {
  static const int16_t kCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  std::string e;
  PutU16(e, samples_per_block);
  PutU16(e, static_cast<uint32_t>(declared < 0 ? pairs : declared));
  for (int i = 0; i < pairs; ++i) {
    PutU16(e, static_cast<uint16_t>(kCoef[i % 7][0]));
    PutU16(e, static_cast<uint16_t>(kCoef[i % 7][1]));
  }
  return e;
}

inline std::string Chunk(const char *id, const std::string &body, int64_t declared = -1) {
  std::string c(id, 4);
  PutU32(c, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
  return c + body;
}

inline std::string Riff(const std::string &chunks) {
  std::string s("RIFF", 4);
  PutU32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

// 16-bit samples base, base+1, ... (wrapping): each byte pair says where it came from.
inline std::string RampData(size_t bytes, int base) {
  std::string d;
  for (size_t i = 0; i < bytes / 2; ++i) PutU16(d, static_cast<uint16_t>(base + i));
  if (bytes & 1) d += '\0';
  return d;
}

inline std::string PcmWav(const FmtFields &f, const std::string &data) {
  return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", data));
}
