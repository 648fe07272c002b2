/* Host-side reference decode of an Ogg Vorbis file: libvorbisfile's float output,
   converted to 16 bits the engine's way (times 32767, truncated toward zero, clamped),
   written interleaved little-endian. Usage: ogg_reference in.ogg out.raw */
#include <stdio.h>
#include <vorbis/vorbisfile.h>

int main(int argc, char **argv) {
  OggVorbis_File vf;
  FILE *out;
  int section = 0;
  if (argc != 3 || ov_fopen(argv[1], &vf) != 0) return 1;
  out = fopen(argv[2], "wb");
  if (!out) return 1;
  for (;;) {
    float **pcm;
    long frames = ov_read_float(&vf, &pcm, 4096, &section);
    int channels = ov_info(&vf, -1)->channels;
    if (frames < 0) return 1;
    if (frames == 0) break;
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) {
        float v = pcm[c][i] * 32767.0f;
        int s = !(v > -32768.0f) ? -32768 : v > 32767.0f ? 32767 : (int)v;
        unsigned char b[2] = {(unsigned char)(s & 255), (unsigned char)((s >> 8) & 255)};
        fwrite(b, 1, 2, out);
      }
  }
  fclose(out);
  ov_clear(&vf);
  return 0;
}
