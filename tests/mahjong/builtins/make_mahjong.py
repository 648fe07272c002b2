"""MJ.DVO for the mahjong built-in tests, and a game folder for dvrun.

$decl@GLOBAL declares every mahjong variable the way a game script does: ints as 0,
arrays made with dim_create# in the engine's sizes, the dora and discard lists ended
with -1, every hand slot 600. The other functions call $decl first:
  $eval@GLOBAL     three hands put into the player's slots and evaluated by the
                   built-ins; results in @e<k>_ron, @e<k>_tenpai, @e<k>_agari and the
                   exported result variables copied to @e<k>_score, _fu, _han, _yaku#
  $refused@GLOBAL  every refused argument, each result in @x<k>; a 77 marker in
                   @M_yaku_score shows that nothing was stored
  $game@GLOBAL     a short hand: shuffle, winds, deal, target dealing, dora, draws and
                   discards of the player and the computers, an exhaustive draw
refused.txt lists "k builtin expected" for the refused calls.
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
import dvasm  # noqa: E402

INTS = ['@M_my_score', '@M_my_is_reach', '@M_my_reach_cyokugo', '@M_my_kaze', '@M_my_luck', '@M_my_unluck',
        '@M_tatioya', '@M_ba_kaze', '@M_ba_mawari', '@M_kan_kazu', '@M_ba_100ten', '@M_ba_1000ten', '@M_dor_mode',
        '@M_pi_tumo_nokori', '@M_com_yuusen', '@O_is_tumo_not_wait', '@O_is_quit', '@O_winner', '@O_is_tenho',
        '@O_is_haitei', '@O_is_tumo', '@O_is_kan_cyokugo', '@O_is_kandora_akero', '@M_last_sute',
        '@M_last_sute_pl', '@ConEn', '@InSuv', '@M_yaku_fu_total', '@M_yaku_han_total', '@M_yaku_man_total',
        '@M_yaku_score', '@M_yaku_score_ko', '@M_yaku_score_oya', '@M_yaku_is_tumo', '@M_yaku_is_reach',
        '@M_yaku_my_kaze']
RULES = ['#kuitan', '#tumopin', '#uradora', '#kandora', '#akau', '#dobon', '#tonnan', '#syairi', '#oyanagare']
# (name, dims, fill)
ARRAYS = [('@M_my_pre_te#', [14], 600), ('@M_my_naki_flag#', [14], 0), ('@M_my_naki_flag2#', [14], 0),
          ('@M_my_sute#', [40], -1), ('@M_dora#', [12], -1), ('@M_dora_ura#', [12], -1),
          ('@M_reach_sel_stat#', [14], 0), ('@M_com_end#', [3, 14], -1), ('@M_com_end2#', [3, 14], 600),
          ('@M_com_endnaki#', [3, 14], 0), ('@M_com_endnaki2#', [3, 14], 0), ('@M_com_do_reach#', [3], 0),
          ('@M_com_do_naki#', [3], 0), ('@M_com_te_susunda#', [3], 0), ('@M_com_is_tenpai#', [3], 0),
          ('@M_com_sute#', [3, 40], -1), ('@M_com_score#', [3], 0), ('@M_com_kaze#', [3], 0),
          ('@M_com_pre_te#', [3, 14], 600), ('@M_com_naki_flag#', [3, 14], 0), ('@M_com_naki_flag2#', [3, 14], 0),
          ('@M_com_is_reach#', [3], 0), ('@M_com_reach_cyokugo#', [3], 0), ('@com_id#', [4], 0),
          ('@com_lvl#', [4], 0), ('@com_tuyosa#', [4], 0), ('@com_luck#', [4], 0), ('@com_unluck#', [4], 0),
          ('@ply_luck_seed#', [4], 0), ('@ply_unluck_seed#', [4], 0), ('@M_yaku_no#', [8], 0),
          ('@M_yaku_han#', [8], 0)]


def g(name):
    return name + ('@CONFIG' if name.startswith('#') else '@GLOBAL')


def setint(name, value):
    return '  push %d\n  stp.set.s %s\n' % (value, g(name))


def setel(name, index, value, row=None):
    if row is None:
        return '  push %d\n  push %d\n  stpe.set.i %s idx=1\n' % (value, index, g(name))
    return '  push %d\n  push %d\n  push %d\n  stpe.set.i %s idx=2\n' % (value, row, index, g(name))


def call(builtin, args, result=None):
    out = ''.join('  push %d\n' % a for a in reversed(args)) + '  builtin %s %d\n' % (builtin, len(args))
    return out + ('  stp.set.s %s\n' % g(result) if result else '  pop\n')


decl = '.func $decl@GLOBAL decl\ndecl:\n'
for name in INTS:
    decl += setint(name, 0)
for name in RULES:
    decl += setint(name, 0)
for name, dims, fill in ARRAYS:
    decl += ''.join('  push %d\n' % d for d in reversed(dims)) + '  builtin dim_create# %d\n' % len(dims)
    decl += '  stp.set.s %s\n' % g(name)
    if fill:
        if len(dims) == 1:
            decl += ''.join(setel(name, i, fill) for i in range(dims[0]))
        else:
            decl += ''.join(setel(name, i, fill, r) for r in range(dims[0]) for i in range(dims[1]))
decl += setint('@M_dor_mode', 4) + setint('@M_my_kaze', 1) + '  ret\n'


def hand(tiles, slot13=600):
    return ''.join(setel('@M_my_pre_te#', i, t) for i, t in enumerate(tiles + [slot13]))


# Hands of the evaluation tests: 234m567p34567s99s+8s with reach (ron 20, 30 fu, 2 han),
# seven pairs 1199m3355p77s112z+2z (ron 16, 25 fu, 2 han), and 123m456p789s13s99m+2s,
# a complete shape without yaku (ron 0).
HANDS = [([20, 30, 40, 153, 160, 170, 230, 240, 250, 260, 270, 290, 291], 280, 1),
         ([10, 11, 90, 91, 130, 131, 152, 153, 270, 271, 310, 311, 320], 321, 0),
         ([10, 20, 30, 143, 152, 160, 270, 280, 290, 210, 230, 90, 91], 220, 0)]
ev = '.func $eval@GLOBAL eval\neval:\n  calld $decl@GLOBAL 0\n'
for k, (tiles, win, reach) in enumerate(HANDS):
    ev += setint('@M_my_is_reach', reach) + hand(tiles)
    ev += call('chk_is_tenpai', [3], '@e%d_tenpai' % k)
    ev += hand(tiles, win)
    ev += call('chk_yaku_hantei', [3], '@e%d_ron' % k)
    ev += call('get_player_can_agari', [], '@e%d_agari' % k)
    ev += call('get_yaku_stat', [])
    for v in ['score', 'fu_total', 'han_total', 'man_total']:
        ev += '  load %s\n  stp.set.s @e%d_%s@GLOBAL\n' % (g('@M_yaku_' + v), k, v)
    ev += '  load @M_yaku_no#@GLOBAL\n  builtin dim_copy# 1\n  stp.set.s @e%d_yaku#@GLOBAL\n' % k
ev += '  ret\n'

# Refused arguments: (built-in, arguments, expected result). The game has three players
# here, so seat 2 is no computer of it.
REFUSED = [('pi_sort', [5], 0), ('pi_sort', [-1], 0), ('pi_kan', [3, 600], 0), ('pi_kan', [7, 310], 0),
           ('pi_pon', [3, 352], 0), ('pi_chi', [3, 30, 8], 0), ('pi_chi', [3, 60, 2], 0), ('is_furiten', [4], 0),
           ('chk_is_tenpai', [-2], 0), ('chk_yaku_hantei', [9], 0), ('think_com_sute', [2], 0),
           ('think_com_sute', [3], 0), ('get_sutepos', [5], 0), ('com_set_tenpai', [2, 0], 0),
           ('com_set_agari', [3], 0), ('com_set_pre_te', [-1], 0), ('think_com_pon', [2], 0),
           ('think_com_chi', [7], 0), ('pi_get', [30], -1), ('pi_get', [0], -1), ('pi_return', [999], 0),
           ('pi_return', [20], 0), ('get_player_can_kan', [1], 0)]
BAD_MODE = [('kaze_set', [], 0), ('ryuukyoku_keisan', [], 0), ('pi_shuffle', [], 0)]
rf = '.func $refused@GLOBAL refused\nrefused:\n  calld $decl@GLOBAL 0\n' + setint('@M_dor_mode', 3)
rf += hand([20, 40, 150, 160, 170, 230, 240, 250, 260, 270, 290, 291, 350]) + setint('@M_yaku_score', 77)
for k, (b, args, _) in enumerate(REFUSED):
    rf += call(b, args, '@x%d' % k)
rf += setint('@M_dor_mode', 7)
for k, (b, args, _) in enumerate(BAD_MODE):
    rf += call(b, args, '@x%d' % (len(REFUSED) + k))
rf += setint('@M_dor_mode', 3) + '  ret\n'
with open(os.path.join(work, 'refused.txt'), 'w') as f:
    for k, (b, args, want) in enumerate(REFUSED + BAD_MODE):
        f.write('%d %s %d\n' % (k, b, want))

# A short hand: everything the script of a game does in one turn round, twice over.
game = '.func $game@GLOBAL game\ngame:\n  calld $decl@GLOBAL 0\n' + setint('@M_my_kaze', 0)
game += setint('@M_tatioya', 0) + setint('@M_ba_mawari', 1)
game += call('pi_shuffle', []) + call('kaze_set', []) + call('set_com_end', [], '@g_deal')
game += call('my_haipai_kettei', []) + call('dora_add', [])
for turn in range(2):
    game += call('get_player_pi', [], '@g_draw%d' % turn)
    game += '  load @g_draw%d@GLOBAL\n  push 13\n  stpe.set.i @M_my_pre_te#@GLOBAL idx=1\n' % turn
    game += call('get_player_can_reach', [], '@g_reach%d' % turn)
    # The drawn tile is thrown at once; pi_sort would sort it in with the others.
    game += '  push 600\n  push 13\n  stpe.set.i @M_my_pre_te#@GLOBAL idx=1\n' + call('pi_sort', [3])
    for seat in range(3):
        game += call('think_com_sute', [seat], '@g_com%d_%d' % (seat, turn))
        game += call('get_sutepos', [seat], '@g_pos%d_%d' % (seat, turn))
game += call('pi_tumo', [], '@g_tumo') + call('ryuukyoku_keisan', [], '@g_settle') + '  ret\n'

src = decl + ev + rf + game
with open(os.path.join(work, 'MJ.DVO'), 'wb') as f:
    f.write(dvasm.assemble(src))

# The same hand as a game of its own for dvrun: the start object's entry runs it.
os.makedirs(os.path.join(work, 'game'), exist_ok=True)
with open(os.path.join(work, 'game', 'start.dvo'), 'wb') as f:
    f.write(dvasm.assemble('.entry main\nmain:\n  calld $game@GLOBAL 0\n  ret\n' + decl + game))
with open(os.path.join(work, 'game', 'names.txt'), 'w') as f:
    for name in ['@M_my_pre_te#', '@M_com_kaze#', '@M_dora#', '@M_dora_ura#', '@M_pi_tumo_nokori', '@M_my_kaze',
                 '@g_draw0', '@g_draw1', '@g_com0_0', '@g_com1_1', '@g_com2_1', '@g_tumo', '@M_my_score',
                 '@M_com_score#']:
        f.write('%s %08X\n' % (name, dvasm.var_hash(g(name))))
