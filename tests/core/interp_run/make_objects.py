"""Assembles the objects of the interpreter run tests into the test's folder.

Programs report what they reached through hit counters: "hit NAME" increments the
global int @hit_NAME@GLOBAL (a post-increment load that is popped again), and
"expect NAME PUSH" compares the top value with a constant through switch/case.eq and
hits NAME when they are equal (strings compare without regard to case).
"""
import os
import sys

work, source = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(source, 'tools'))
sys.path.insert(0, os.path.join(source, 'tests', 'core', 'interp_support'))
import dvasm  # noqa: E402
import script_macros  # noqa: E402


def write(name, text):
    script_macros.write(work, source, name, text)


write('CALLS', '''
.entry main
.func $two@GLOBAL two
.func $short@GLOBAL short
.func $count@GLOBAL count
.func $locs@GLOBAL locs
.func $tail@GLOBAL tail
main: line 1
  push 42
  push 7
  push 3
  call $two@GLOBAL 2
  expect two_result push 3
  expect keep_balance push 42
  push 1
  push 2
  push 3
  call $two@GLOBAL 3 target=0x00001234
  expect extra_result push 3
  push 9
  call $short@GLOBAL 1
  expect short_result push 0
  push 42
  push 10
  calld $count@GLOBAL 1
  expect discard_balance push 42
  call $locs@GLOBAL 0
  pop
  hit end
  ret
two: args int int
  load L-2:int
  expect two_first push 3
  load L-1:int
  jf two_skip
  hit two
two_skip: load L-2:int
  ret
short: args int int
  load L-2:int
  expect short_a push 0
  load L-3:int
  expect short_b push 0
  load L-1:int
  expect short_count push 2
  push 0
  ret
count: args int
  hit count
  load L-2:int
  jf count_end
  load L-2:int pre--
  call $count@GLOBAL 1
  ret
count_end: push 0
  ret
locs: locals int str int#
  load L0:int
  expect local_int push 0
  load L1:str
  expect local_str pushs ""
  load L0:int pre++
  expect local_pre push 1
  load L0:int post++ neg
  expect local_post push -1
  load L0:int
  expect local_after push 2
  push -1
  loadel L2:int# idx=1
  expect local_elem push 0
  load L-1:int
  expect local_argc push 0
  push 0
  ret
tail:
  expect tail_result push 3
  ret
''')

write('BRANCH', '''
.entry main
main:
''' + ''.join('''
  %s
  jt %s_t
  hit %s_false
  jmp %s_e
%s_t:
  hit %s_true
%s_e:
''' % (push, n, n, n, n, n, n) for n, push in [
    ('i1', 'push 1'), ('i0', 'push 0'), ('im1', 'push -1'), ('f0', 'pushf 0.0'), ('fm0', 'pushf -0.0'),
    ('fh', 'pushf 0.5'), ('s0', 'pushs ""'), ('s1', 'pushs "a"'), ('sj', 'pushs "あ"')]) + '''
  push 0
  jf jf_t
  hit jf_wrong
jf_t:
  push 5
  switch sw
sw:
  push 5
  case.eq c1
  hit eq5
c1: pop
  push 6
  case.eq c2
  hit eq6_wrong
c2: pop
  push 7
  case.gt c3
  hit gt7
c3: pop
  push 3
  case.gt c4
  hit gt3_wrong
c4: pop
  push 3
  case.lt c5
  hit lt3
c5: pop
  push 5
  case.le c6
  hit le5
c6: pop
  push 6
  case.le c7
  hit le6_wrong
c7: pop
  push 5
  case.ge c8
  hit ge5
c8: pop
  push 4
  case.ge c9
  hit ge4_wrong
c9: pop
  pushs "abcソ"
  switch sws
sws:
  pushs "ABCソ"
  case.eq c10
  hit streq
c10: pop
  pushs "abd"
  case.gt c11
  hit strgt
c11: pop
  push 3
  case.eq c12
  hit mixed_wrong
c12: pop
  pushf 2.5
  switch swf
swf:
  push 2
  case.lt c13
  hit floatlt
c13: pop
''' + ''.join('''
  push %d
  jtable j%d_0 j%d_1 j%d_2
j%d_0: hit jt%s_0
  jmp j%d_n
j%d_1: hit jt%s_1
  jmp j%d_n
j%d_2: hit jt%s_2
j%d_n:
''' % ((i,) + (k,) * 4 + (n, k, k, n, k, k, n, k)) for k, (i, n) in enumerate([(0, '0'), (1, '1'), (2, '2'), (5, '5'), (-1, 'm1')])) + '''
  ret
''')

# Errors at depth d name at most four frames; lines are the frame numbers + 1.
for d in range(6):
    text = '.entry f0\n'
    for k in range(d + 1):
        text += 'f%d: line %d\n' % (k, k + 1)
        text += ('  call $f%d@GLOBAL 0\n  pop\n  ret\n' % (k + 1)) if k < d else '  op 0x7777\n  hit after_unknown\n  push 0\n  ret\n'
        text += '.func $f%d@GLOBAL f%d\n' % (k, k)
    write('DEPTH%d' % d, text)

write('SCENE01', '''
.entry main
main: line 12
  call $lib@GLOBAL 0
  ret
''')
write('LIB', '''
.func $lib@GLOBAL lib
lib: line 40
  op 0x7777
  push 0
  ret
''')
write('PCT%S%N', '''
.entry main
main: line 7
  op 0x7777
  ret
''')

# Lookup order: A and LIBF define $f, C does not; each entry calls $f.
for name, value in [('LIBF', 2), ('A', 1)]:
    write(name, '''
.entry main
.func $f@GLOBAL f
main: call $f@GLOBAL 0
  expect from_%s_gets_%d push %d
  ret
f: push %d
  ret
''' % (name, value, value, value))
write('C', '''
.entry main
main: call $f@GLOBAL 0
  expect from_C_gets_1 push 1
  ret
''')

write('RETHOOK', '''
.entry main
main: rethook hook
  hit before
  ret
  hit never
hook: hit hook
  ret
''')

write('TURNS', '''
.func $first@GLOBAL first
.func $second@GLOBAL second
first: load @order@GLOBAL post++
  expect first_ran_second push 1
  ret
second: load @order@GLOBAL post++
  expect second_ran_first push 0
  ret
''')

write('LEAKS', '''
.entry main
main: locals str str# int#
  pushs "left on the stack"
  load %thread$@GLOBAL
  load @global$@GLOBAL
  load @arr$#@GLOBAL
  pushs "x"
  ret
''')

# Reload: two versions of one object and a caller in another object.
for version in (1, 2):
    write('RELOAD_V%d' % version, '''
.entry main
.func $r@GLOBAL r
main: hit r%d_entry
  ret
r: hit r%d
  push 0
  ret
''' % (version, version))
write('CALLER', '''
.entry main
main: call $r@GLOBAL 0
  pop
  ret
''')

# Broken code: each runs "hit start", the broken part, then "hit after". A fault ends
# the thread (after is not reached); the cases marked go on after their message.
int_hash = dvasm.var_hash('@n@GLOBAL')
str_hash = dvasm.var_hash('@s$@GLOBAL')
BROKEN = {
    'jump_past_end': 'op 0x82C\n  .i32 1000',
    'jump_before_start': 'op 0x82C\n  .i32 -1000',
    'jump_to_end': 'op 0x82C\n  .rel32 end',
    'branch_past_end': 'push 1\n  op 0x82D\n  .i32 5000',
    'compare_branch_past_end': 'push 1\n  push 2\n  lt.i\n  op 0x82D\n  .i32 5000',
    'untaken_branch_before_start': 'push 1\n  push 2\n  ge.i\n  op 0x82E\n  .i32 -5000',
    'hook_past_end': 'op 0x83B\n  .i32 9999',
    'skip_target_before_start': 'op 0x845\n  .i32 -9999',
    'return_hook_past_end': 'op 0x847\n  .i32 70000',
    'jtable_no_entries': 'push 0\n  op 0x850\n  .i16 0',
    'jtable_negative_count': 'push 0\n  op 0x850\n  .i16 -3',
    'jtable_entry_past_end': 'push 0\n  op 0x850\n  .i16 1\n  .i32 9999',
    'jtable_cut': 'push 0\n  op 0x850\n  .i16 30000',
    'string_length_zero': 'op 0x801\n  .i16 0',
    'string_negative_length': 'op 0x801\n  .i16 -5',
    'string_without_zero': 'op 0x801\n  .i16 3\n  .bytes 616263',
    'string_past_end': 'op 0x801\n  .i16 2000\n  .bytes 4100',
    'text_without_zero': 'op 0x840\n  .i16 2\n  .bytes 4142',
    'local_slot_above': 'load L5:int',
    'local_slot_below': 'load L-9:int',
    'local_slot_at_the_top': 'locals int\n  load L1:int',
    'int_store_slot_is_the_value': 'push 1\n  stp.set.i L0:int',
    'scope_out_of_range': 'load @x@GLOBAL scope=4',
    'type_out_of_range': 'load @x@GLOBAL type=6',
    'element_type_out_of_range': 'push 0\n  loadel @a#@GLOBAL type=3',
    'no_indexes': 'loadel @a#@GLOBAL flags=0x0020',
    'four_indexes': 'push 0\n  push 0\n  push 0\n  push 0\n  loadel @a#@GLOBAL flags=0x2020',
    'index_missing': 'loadel @a#@GLOBAL idx=2',
    'call_more_arguments_than_values': 'call $nothing@GLOBAL 5',
    'call_negative_arguments': 'call $nothing@GLOBAL -1',
    'builtin_more_arguments_than_values': 'builtin wait 3',
    'builtin_negative_arguments': 'builtind wait -2',
    'pop_empty_frame': 'pop',
    'switch_empty_frame': 'switch end',
    'case_empty_frame': 'case.eq end',
    'branch_empty_frame': 'jt end',
    'convert_empty_frame': 'ftoi',
    'locals_bad_type': 'locals 9',
    'arguments_bad_type': 'call $badargs@GLOBAL 0',
    'locals_cut': 'op 0x829\n  .i16 400',
    'operand_cut': 'op 0x800\n  .bytes 0102',
    'fall_off_the_end': '',
    'store_slot_above': 'push 1\n  stp.set.i L3:int',
    'store_slot_is_the_value': 'push 1\n  stp.set.s L0:str',
    'append_slot_is_the_value': 'pushs "x"\n  st.add.s L0:str',
    'element_store_slot_is_the_value': 'pushs "x"\n  push 0\n  ste.set.s L0:str#',
    'string_store_into_int_array': 'pushs "x"\n  push 0\n  ste.set.s @a#@GLOBAL',
    'int_store_into_string_array': 'push 1\n  push 0\n  ste.add.i @a$#@GLOBAL',
    'store_empty_frame': 'stp.set.i @x@GLOBAL',
    'element_store_without_value': 'push 0\n  stpe.set.i @a#@GLOBAL',
    'operator_empty_frame': 'add.i',
    'operator_one_value': 'push 1\n  mul.f',
    'unary_empty_frame': 'neg.i',
}
CONTINUES = {
    'unknown_opcode': 'op 0x7777\n  op 0xFFFF',
    'int_load_of_string': 'load @s$@GLOBAL\n  pop\n  load @s$@GLOBAL type=0 post++ bnot\n  expect fresh_int push 0\n'
                          '  load @s$@GLOBAL\n  expect string_intact pushs ""',
    'string_load_of_int': 'load @n@GLOBAL post++\n  pop\n  load @n@GLOBAL type=2\n  expect fresh_string pushs ""\n'
                          '  load @n@GLOBAL\n  expect int_intact push 1',
    'array_load_of_string': 'load @s$@GLOBAL\n  pop\n  load @s$@GLOBAL type=3\n  pop\n  push 0\n'
                            '  loadel @s$#@GLOBAL hash=0x%08X\n  expect fresh_element pushs ""' % str_hash,
    'element_load_of_int': 'load @n@GLOBAL\n  pop\n  push 4\n  loadel @n#@GLOBAL hash=0x%08X post++\n'
                           '  expect fresh_elem push 0\n  load @n@GLOBAL\n  expect int_kept push 0' % int_hash,
    'uninitialised_array': 'push 3\n  loadel @never#@GLOBAL\n  expect zero push 0\n  push 2\n  loadel @never#@GLOBAL post++\n'
                           '  pop\n  push 0\n  loadel @never#@GLOBAL\n  expect one push 1',
    'forged_call_target': 'call $f@GLOBAL 0 target=0x00000001\n  expect f_result push 5',
    'arguments_short_of_string': 'call $strarg@GLOBAL 0\n  expect empty_argument pushs ""',
    'arguments_of_wrong_type': 'push 1\n  call $strarg@GLOBAL 1\n  pop',
    'compound_store_onto_array': 'load @arr#@GLOBAL\n  pop\n  push 2\n  stp.add.i @arr#@GLOBAL\n'
                                 '  load @arr#@GLOBAL type=0\n  expect replaced push 2',
    'local_int_becomes_float': 'locals int\n  push 3\n  stp.set.i L0:int\n  pushf 1.5\n  stp.set.f L0:float\n'
                               '  load L0:int\n  pop\n  load L0:float\n  expect float_kept pushf 1.5',
    'stack_grows_in_a_loop': 'locals int\ngrow: push 7\n  load L0:int pre++\n  push 1500\n  lt.i\n  jt grow\n'
                             'shrink: pop\n  load L0:int pre--\n  jt shrink\n  load L0:int\n  expect back_to_zero push 0',
    'local_store_and_load': 'locals int str\n  push 5\n  stp.set.i L0:int\n  pushs "ab"\n  stp.add.s L1:str\n'
                            '  load L0:int\n  expect local_int push 5\n  load L1:str\n  expect local_str pushs "ab"',
}
QUIET = {'forged_call_target', 'local_store_and_load', 'stack_grows_in_a_loop'}  # sound code: no report
names = sorted(BROKEN) + sorted(CONTINUES)
with open(os.path.join(work, 'broken.txt'), 'w') as f:
    for n in names:
        expects = [w.split()[1] for w in CONTINUES.get(n, '').split('\n') if w.strip().startswith('expect')]
        f.write('%s %d %d %s\n' % (n, n in CONTINUES, n not in QUIET, ','.join(expects) or '-'))
for name in names:
    body = BROKEN.get(name, CONTINUES.get(name))
    write('B_' + name.upper(), '''
.entry main
.func $f@GLOBAL f
.func $badargs@GLOBAL badargs
.func $strarg@GLOBAL strarg
f: push 5
  ret
badargs: args 9
  push 0
  ret
strarg: args str
  load L-2:str
  ret
main: hit start
  %s
  hit after
  ret
end:''' % body if name != 'fall_off_the_end' else '''
.entry main
main: hit start
end:''')

# Yielding programs: the tests' text-command hook makes textcmd "y" end the thread's
# turn, "mark" record the thread and pass, and "spawn" start thread 9 at $spawned.
YIELD = '''
.func $yield@GLOBAL yield
yield: args int
yield_loop: textcmd "y"
  load L-2:int pre--
  jt yield_loop
  push 0
  ret
'''
write('TICKS', YIELD + '''
.func $a@GLOBAL a
.func $b@GLOBAL b
a: load @order@GLOBAL post++
  expect a_second push 1
  textcmd "y"
  load @order@GLOBAL post++
  expect a_fourth push 3
  ret
b: load @order@GLOBAL post++
  expect b_first push 0
  textcmd "y"
  load @order@GLOBAL post++
  expect b_third push 2
  ret
''')
write('HOOKS', YIELD + '''
.entry main
.func $inner@GLOBAL inner
main: push 3
  call $yield@GLOBAL 1
  pop
  hook.decide at_once
  hit not_at_once
at_once: hit at_once
  jmp over
back: hit back_taken
  ret
over: hook.cancel back
  push 4
  call $yield@GLOBAL 1
  pop
  hit cancel_ignored
  hook.skip skipped
  push 4
  call $yield@GLOBAL 1
  pop
  hit skip_late
skipped: hit skipped
  call $inner@GLOBAL 0
  pop
  hit end
  ret
inner: hook.skip inner_c1
inner_c1: hook.cancel inner_c2
inner_c2: hook.all inner_hook
inner_loop: textcmd "y"
  hit inner_waits
  jmp inner_loop
inner_hook: hit inner_hook
  hook.clear
  push 0
  ret
''')
write('SKIPS', '''
.entry main
.func $f@GLOBAL f
.func $g@GLOBAL g
main: skip.set t0
  call $f@GLOBAL 0
  hit after_call
t0: hit t0
  pop
  call $g@GLOBAL 0
  pop
  skip.go
  hit no_target_goes_on
  ret
f: skip.go
  hit f_goes_on
  push 0
  ret
g: skip.set g_t
  skip.go
  hit g_skipped_wrong
g_t: hit g_t
  push 0
  ret
''')
write('ENDING', YIELD + '''
.entry main
.func $t@GLOBAL t
.func $mid@GLOBAL mid
.func $deep@GLOBAL deep
main: textcmd "y"
  ret
t: call $mid@GLOBAL 0
  hit t_after_mid
  ret
mid: rethook mid_hook
  call $deep@GLOBAL 0
  hit mid_after_deep
  ret
mid_hook: hit mid_hook
  push 0
  ret
deep: textcmd "y"
  hit deep_more
  jmp deep
''')
write('RESTART', '''
.func $t@GLOBAL t
.func $again@GLOBAL again
t: hit first
  ret
again: hit restarted
  load L-1:int
  expect restart_count push 0
  ret
''')
write('SPAWN', '''
.entry main
.func $spawned@GLOBAL spawned
main: textcmd "spawn"
  textcmd "mark"
  textcmd "y"
  textcmd "mark"
  ret
spawned: textcmd "mark"
  ret
''')
