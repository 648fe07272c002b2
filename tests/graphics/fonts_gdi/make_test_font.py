"""Makes DorvakTest.ttf, a tiny TrueType font of boxes with known metrics (1000 units
per em, ascent 800, descent 200, average width 500), so that at a cell height of 80
pixels every edge falls on a pixel and the glyph masks can be predicted exactly:
  A     a box over the whole cell, advance 500
  I     a box over the whole cell, advance 250
  B     a box from x 100 to 300 and y 0 to 400 (pixels 8..24 and rows 32..64), advance 500
  space advance 500, no outline
  あ    a box over the whole cell, advance 1000
"""
import os
import sys

try:
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
except ImportError:  # the Debian package lives beside the system interpreter
    if sys.executable != '/usr/bin/python3' and os.path.exists('/usr/bin/python3'):
        os.execv('/usr/bin/python3', ['/usr/bin/python3'] + sys.argv)
    raise

work = sys.argv[1]


def box(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    if x1 > x0:
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    return pen.glyph()


glyphs = {
    '.notdef': (box(0, 0, 0, 0), 500),
    'space': (box(0, 0, 0, 0), 500),
    'A': (box(0, -200, 500, 800), 500),
    'I': (box(0, -200, 250, 800), 250),
    'B': (box(100, 0, 300, 400), 500),
    'a_hira': (box(0, -200, 1000, 800), 1000),
}
order = list(glyphs)
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({0x20: 'space', 0x41: 'A', 0x49: 'I', 0x42: 'B', 0x3042: 'a_hira'})
fb.setupGlyf({name: g for name, (g, _) in glyphs.items()})
# The left side bearing is the outline's left edge, as the rasteriser places it by that.
fb.setupHorizontalMetrics({name: (adv, getattr(g, 'xMin', 0)) for name, (g, adv) in glyphs.items()})
fb.setupHorizontalHeader(ascent=800, descent=-200, lineGap=0)
fb.setupNameTable({'familyName': 'DorvakTest', 'styleName': 'Regular'})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0, usWinAscent=800, usWinDescent=200,
            xAvgCharWidth=500, ulCodePageRange1=(1 << 0) | (1 << 17), ulUnicodeRange1=1, ulUnicodeRange2=1 << 17)  # Basic Latin, Hiragana
fb.setupPost()
fb.save(os.path.join(work, 'DorvakTest.ttf'))
