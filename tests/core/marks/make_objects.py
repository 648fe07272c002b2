"""Assembles the read-mark suite's objects into the test's folder."""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import script_macros  # noqa: E402


def write(name, text):
    script_macros.write(work, source, name, text)


# Line 3 run twice by the main thread, line 5 by another thread; a line after every
# record was freed; is_read of itself and of an object never loaded.
write('MARKS', '''
.lines 10
.func $main@GLOBAL main
.func $other@GLOBAL other
.func $released@GLOBAL released
main:
  line 3
  builtin is_read_line 0
  stp.set.i @first@GLOBAL
  line 3
  builtin is_read_line 0
  stp.set.i @second@GLOBAL
  pushs "sub\\\\marks.dvs"
  builtin is_read 1
  stp.set.i @is_read_self@GLOBAL
  pushs "NOPE"
  builtin is_read 1
  stp.set.i @is_read_nope@GLOBAL
  ret
other:
  line 5
  ret
released:
  line 3
  textcmd "release"
  line 4
  builtin is_read_line 0
  stp.set.i @after_release@GLOBAL
  ret
''')

# The read filter names this object: its lines count as read in every thread.
write('FILT', '''
.lines 4
.func $main@GLOBAL main
.func $other@GLOBAL other
main:
  pushs "aa filt.dvo bb"
  builtind set_read_filter 1
  line 1
  builtin is_read_line 0
  stp.set.i @filter_main@GLOBAL
  textcmd "y"
  textcmd "y"
  ret
other:
  textcmd "y"
  line 2
  builtin is_read_line 0
  stp.set.i @filter_other@GLOBAL
  ret
''')

# An object that claims more lines than a line instruction can name.
write('HUGELINES', '''
.lines 0x90FFFFFF
.entry main
main: line 32767
  ret
''')
