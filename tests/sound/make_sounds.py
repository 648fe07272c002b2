"""Sound fixtures made at test time with sox and oggenc, and the reference decodes
the decoder tests compare against: sox's own decode of the ADPCM files it encodes,
libvorbisfile's float output (through ogg_reference.c, built here with gcc) and
oggdec's 16-bit output. Usage: make_sounds.py <work dir> <source dir>"""
import os
import subprocess
import sys

work, source = sys.argv[1], sys.argv[2]
here = os.path.join(source, "tests", "sound")
os.chdir(work)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tone(name, rate, channels, seconds):
    # Two tones with a slow sweep, repeatable (no noise source).
    run("sox", "-R", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", name,
        "synth", str(seconds), "sine", "220-880", "sine", "330", "gain", "-3")


# Microsoft ADPCM, encoded by sox, with sox's decode as the reference.
for base, rate, channels, seconds in [("adpcm_m11", 11025, 1, 0.7), ("adpcm_m22", 22050, 1, 0.6),
                                      ("adpcm_s44", 44100, 2, 0.5)]:
    tone(base + "_src.wav", rate, channels, seconds)
    run("sox", base + "_src.wav", "-e", "ms-adpcm", base + ".wav")
    run("sox", base + ".wav", "-t", "raw", "-e", "signed", "-b", "16", "-L", base + ".sox.raw")

# Ogg Vorbis, encoded by oggenc, with two reference decodes.
run("gcc", "-O1", "-o", "ogg_reference", os.path.join(here, "ogg_reference.c"),
    "-lvorbisfile", "-lvorbis", "-logg", "-lm")
for base, rate, channels, seconds in [("ogg_s44", 44100, 2, 3.0), ("ogg_m22", 22050, 1, 0.9),
                                      ("ogg_short", 44100, 2, 0.3), ("ogg_loop", 44100, 2, 0.5),
                                      ("ogg_m44", 44100, 1, 0.4)]:
    tone(base + "_src.wav", rate, channels, seconds)
    run("oggenc", "-Q", "-q", "2", "-o", base + ".ogg", base + "_src.wav")
    run("./ogg_reference", base + ".ogg", base + ".ref.raw")
    run("oggdec", "-Q", "-R", "-b", "16", "-o", base + ".oggdec.raw", base + ".ogg")

# Nearly silent: each 4 KB chunk holds many seconds of audio.
run("sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", "quiet_src.wav", "synth", "20", "sine", "440", "vol", "0.0001")
run("oggenc", "-Q", "-q", "0", "-o", "ogg_quiet.ogg", "quiet_src.wav")

# Sounds among the data files: an archive whose o_sub.ogg member is a whole Ogg file
# with other bytes behind it, and a data folder whose o_sub.ogg is 17 other bytes and
# whose bgm\o_sub.ogg is the same Ogg file (a name with a folder part is never found).
sys.path.insert(0, os.path.join(source, "tools"))
import arcpack  # noqa: E402
with open("ogg_short.ogg", "rb") as f:
    short = f.read()
with open("sndarc.arc", "wb") as f:
    f.write(arcpack.build(2, [(b"o_sub.ogg", short), (b"z_after.ogg", b"\x55" * 9000)]))
os.makedirs(os.path.join("snddata", "bgm"), exist_ok=True)
with open(os.path.join("snddata", "o_sub.ogg"), "wb") as f:
    f.write(b"seventeen bytes!!")
with open(os.path.join("snddata", "bgm", "o_sub.ogg"), "wb") as f:
    f.write(short)
