"""Builds the system file that the golden test expects, from the file layout
(tests/core/save_files/golden_layout.py): eternal variables of every kind, two of them
sharing an int array, and the seen table of four names, two of them one entry.
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'save_files'))
import golden_layout as gl  # noqa: E402

E = gl.SCOPE_ETERNAL
shared = gl.Array((1, 1, 3), [1, -2, 3])
eternals = [
    gl.Value('#i@GLOBAL', gl.INT, -7, E),
    gl.Value('#f%@GLOBAL', gl.FLOAT, 0.75, E),
    gl.Value('#s$@GLOBAL', gl.STRING, gl.Text('hi'), E),
    gl.Value('#a#@GLOBAL', gl.INT_ARRAY, shared, E),
    gl.Value('#b#@GLOBAL', gl.INT_ARRAY, shared, E),
    gl.Value('#r%#@GLOBAL', gl.FLOAT_ARRAY, gl.Array((1, 1, 2), [1.5, -0.25]), E),
    gl.Value('#t$#@GLOBAL', gl.STRING_ARRAY, gl.Array((2, 1, 1), [gl.Text('x'), gl.Text('')]), E),
]
gl.write(work, 'GOLDEN_SYSTEM', gl.system_file(eternals, ['Pic.BMP', 'scene01.dvo', 'CG.02.png', 'pic.png']))
