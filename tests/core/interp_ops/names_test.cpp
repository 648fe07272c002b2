// Every built-in name scripts can call: the keys computed from the names at compile
// time are distinct and equal the run-time CRC-32 of the decorated names; the keys of
// the inline built-ins are found in the dispatcher's table. The opcode names the
// interpreter generates equal the assembler's reading of the same list.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>

#include "core/interp/builtin_table.h"
#include "core/interp/opcodes.h"
#include "core/util/crc.h"
#include "tests/support/test_files.h"

namespace {

// The names are bare: the tests put "$" in front and the module suffix behind before they take the
// CRC. An ending such as %, $, # or %# belongs to the name and gives a key of its own, so
// "dim_copy#" and "dim_copy$#" are two built-ins. The order has no meaning to the tests, but a
// name may stand here only once, since a repeated one counts as a clash of keys.
const char *const kNames[] = {
    "draw_wait", "exit", "key_release_wait", "key_stat", "key_wait", "mouse_disable", "mouse_enable",
    "mouse_is_valid", "mouse_move", "mouse_set_pos", "reset_exec", "screen_mode", "show_mouse_cursor",
    "system_end", "thread_end", "thread_is_exist", "thread_set_restart", "timer_adjust", "timer_speed",
    "timer_sync", "wait", "do_event", "do_event_single", "event_hook", "event_hook_after", "event_release",
    "call", "call_sub", "call_sub_str", "exec", "exec_func", "load_library", "thread_begin",
    "thread_begin_child", "auto_mode_config", "fast_mode_config", "fast_mode_disable", "fast_mode_enable",
    "get_fast_stat", "is_auto_mode", "is_fast_mode", "is_fast_mode_select", "is_read_line", "nextsel_disable",
    "nextsel_enable", "nextsel_skip", "prevsel_disable", "prevsel_enable", "reset_fast_mode",
    "reset_fast_mode_select", "set_auto_mode", "set_fast_mode", "set_fast_mode_ar", "set_fast_mode_force",
    "set_fast_stat", "is_read", "set_read_filter", "regist_arcfile", "release_arcfile", "debugout",
    "debugout_dialog", "dialog_ask_ok", "dialog_ask_okcancel", "dialog_ask_retrycancel", "dialog_ask_yesno",
    "dialog_error_ok", "dialog_error_okcancel", "dialog_error_retrycancel", "dialog_error_yesno", "dialog_ok",
    "dialog_okcancel", "dialog_retrycancel", "dialog_warning_ok", "dialog_warning_okcancel",
    "dialog_warning_retrycancel", "dialog_warning_yesno", "dialog_yesno", "is_debug_mode", "is_log_no_pic",
    "is_log_no_voice", "is_report_no_pic", "is_report_no_voice", "abs", "atoi", "cos%", "crc32str",
    "dim_copy#", "dim_copy$#", "dim_copy%#", "dim_create#", "dim_create$#", "dim_create%#", "dim_release#",
    "dim_release$#", "dim_release%#", "itoa$", "max", "min", "num_strsplit", "rand", "rand_float", "sin%",
    "strcmp", "strdate$", "stricmp", "strleft$", "strlen", "strlwr$", "strmatch", "strmid$", "strright$",
    "strsplit$", "strstr", "strtime$", "strupr$", "tan%", "timer", "timer_progress", "click_guard",
    "client_height", "client_width", "dialog_input$", "drag_accept_files", "file_close", "file_open",
    "file_puts", "file_read", "file_read$", "file_read_line$", "file_read_nextline$", "file_write_open",
    "get_drag_filename$", "get_frontbuffer", "get_game_speed", "get_nanido", "get_system_default_lcid",
    "get_variable", "get_variable$", "get_variable_nowarn", "get_variable_nowarn$", "noop_builtin_a",
    "noop_builtin_b", "reg_read", "reg_read$", "reg_write", "reg_write_string", "reserved_zero",
    "set_fast_mode_flg", "set_frontbuffer", "set_syukusyou", "set_variable", "set_wallpaper",
    "speed_setup_dialog", "volume_setup_dialog", "web_access", "capture_thumbnail", "copy_current_thumbnail",
    "copy_save", "copy_thumbnail", "delete_save", "do_load", "do_save", "get_save_info$", "get_save_time$",
    "make_thumbnail", "save_point", "set_save_info", "get_alfapage", "grp_point_get", "grp_point_set",
    "page_create", "page_create_file", "page_create_file_withalfa", "page_create_withalfa", "page_drawmode",
    "page_is_exist", "page_len_x", "page_len_y", "page_release", "page_set_antidata", "pic_is_exist",
    "pic_key_set", "pic_len_x", "pic_len_y", "pic_unpack", "rgb", "rgba", "grp_boxfill", "grp_copy",
    "grp_extboxfill", "grp_extcopy", "grp_mulboxfill", "grp_mulcopy", "grp_overlayboxfill", "grp_reverse",
    "grp_revmulcopy", "grp_sepia", "grp_swap", "display_offset_set", "fuchidori_copy", "grp_alfa_tabled_copy",
    "grp_modcopy", "grp_modify_copy", "grp_zoom", "make_alfa_table", "make_mosaic", "invalidate_disable",
    "invalidate_enable", "invalidate_rect", "sprite_alfa_define", "sprite_alfa_define_abs", "sprite_alfa_set",
    "sprite_alfa_wait", "sprite_animate_add", "sprite_animate_define", "sprite_animate_define_abs",
    "sprite_animate_wait", "sprite_clip", "sprite_create", "sprite_create_ext", "sprite_create_file",
    "sprite_create_file_ext", "sprite_get_page", "sprite_get_pos_x", "sprite_get_pos_y", "sprite_is_exist",
    "sprite_is_move", "sprite_len_x", "sprite_len_y", "sprite_move", "sprite_move_wait",
    "sprite_page_auto_release", "sprite_paste", "sprite_pop", "sprite_priority_high",
    "sprite_priority_high_single", "sprite_priority_low", "sprite_priority_low_single", "sprite_push",
    "sprite_release", "sprite_rotate", "sprite_set_smooth_animation", "sprite_tl_set",
    "sprite_xmodify_define", "sprite_xmodify_get%", "sprite_xmodify_set", "sprite_ymodify_define",
    "sprite_ymodify_get%", "sprite_ymodify_set", "fontout", "fontout_color", "fontout_font", "fontout_locate",
    "fontout_pop", "fontout_push", "load_font", "set_anti_use", "set_font_cache", "console_abs_x",
    "console_abs_y", "console_cls", "console_color", "console_font", "console_font_height_get",
    "console_hist_clear", "console_hist_drop_last", "console_hist_pos", "console_is_on", "console_locate",
    "console_locate_force", "console_log_resume", "console_log_suspend", "console_next", "console_next_wipe",
    "console_nowait_off", "console_nowait_on", "console_num_hist", "console_num_hist_wipe", "console_off",
    "console_on", "console_prev", "console_prev_wipe", "console_redraw", "console_rel_x", "console_rel_y",
    "console_replay", "console_set", "console_skip_newline", "get_last_line_msg$", "get_last_msg$",
    "set_voice_male", "set_voice_skip", "voice_line_count", "voice_line_file$", "voice_line_file2$",
    "voice_line_height", "voice_line_y", "full_screen_height", "full_screen_width", "client_display_window",
    "client_view_window", "enter_loadsave_menu", "get_current_info$", "get_current_time$",
    "is_save_menu_disable", "is_view", "leave_loadsave_menu", "load_as_dialog", "loadsave_select_dialog",
    "save_as_dialog", "save_disable", "save_enable", "save_menu_disable", "save_menu_enable", "set_view",
    "get_async_key", "get_caps_stat", "key_event_count", "keybd_disable", "keybd_enable", "set_caps_stat",
    "areaevent_check", "areaevent_reset", "areaevent_set", "areaevent_setdefault", "areaevent_setorigin",
    "curpos_x", "curpos_y", "do_mouse_capture", "mouse_button_state", "mouse_capture_end",
    "mouse_capture_init", "set_mouse_capture_left", "set_mouse_capture_right", "joy_is_enable",
    "joy_set_enable", "set_joy", "add_font_name", "all_setup_dialog", "font_dialog$", "get_autospeed",
    "get_effectspeed", "get_font_name$", "get_mojispeed", "is_font_setup_anti", "is_font_setup_bold",
    "is_font_setup_fuchidori", "is_font_setup_shadow", "is_quickload_failsafe", "is_quicksave_failsafe",
    "is_talk_female", "is_talk_male", "is_voice_continue", "is_voice_musicdown", "is_voice_panning",
    "set_allowed_font_name", "set_autospeed", "set_effectspeed", "set_font_name", "set_mojispeed",
    "set_musicvolume", "set_quickload_failsafe", "set_quicksave_failsafe", "set_soundvolume",
    "set_voicevolume", "voice_musicdown_vol", "extmusic", "extmusic_replace", "music", "music_fade",
    "music_fadeout", "music_fadeout_wait", "music_frequency", "music_pause", "music_pop", "music_push",
    "music_replace", "music_resume", "music_stat", "music_stat_reset", "music_stop", "music_vol",
    "music_wait", "sound_is_exist", "voice", "voice_fade", "voice_fadeout", "voice_get_fn$", "voice_is_exist",
    "voice_pan", "voice_raw", "voice_stat", "voice_stop", "voice_vol", "voice_wait", "extsound", "extsound2",
    "extsound3", "extsound4", "get_voice_setup", "sound", "sound2", "sound2_fade", "sound2_fadeout",
    "sound2_get_fn$", "sound2_is_loop", "sound2_pan", "sound2_stat", "sound2_stop", "sound2_vol",
    "sound2_wait", "sound3", "sound3_fade", "sound3_fadeout", "sound3_get_fn$", "sound3_is_loop",
    "sound3_pan", "sound3_stat", "sound3_stop", "sound3_vol", "sound3_wait", "sound4", "sound4_fade",
    "sound4_fadeout", "sound4_get_fn$", "sound4_is_loop", "sound4_pan", "sound4_stat", "sound4_stop",
    "sound4_vol", "sound4_wait", "sound_ch", "sound_ch_fade", "sound_ch_fadeout", "sound_ch_get_fn$",
    "sound_ch_pan", "sound_ch_stat", "sound_ch_stop", "sound_ch_vol", "sound_ch_wait", "sound_fade",
    "sound_fadeout", "sound_get_fn$", "sound_is_loop", "sound_pan", "sound_stat", "sound_stop", "sound_vol",
    "sound_wait", "voice_ch", "voice_ch_fade", "voice_ch_fadeout", "voice_ch_get_fn$", "voice_ch_pan",
    "voice_ch_stat", "voice_ch_stop", "voice_ch_vol", "voice_ch_wait", "voice_setup", "voice_text_setup",
    "movie_play", "movie_play_fromto", "movie_play_repeat", "movie_stat", "movie_stop", "movie_texture_play",
    "movie_texture_stop", "movie_texture_volume", "movie_volume", "movie_wait", "movie_texture",
    "get_yaku_stat", "dora_add", "pi_get", "pi_return", "pi_shuffle", "com_set_agari", "com_set_tenpai",
    "think_com_pon", "chk_is_tenpai", "chk_yaku_hantei", "com_set_pre_te", "get_player_can_agari",
    "get_player_can_kan", "get_player_can_reach", "get_player_pi", "get_sutepos", "is_furiten", "kaze_set",
    "my_haipai_kettei", "pi_chi", "pi_kan", "pi_pon", "pi_sort", "pi_tumo", "ryuukyoku_keisan",
    "think_com_chi", "think_com_sute", "set_com_end",
};

// Being constexpr, this forces the macro to be evaluated by the compiler; a key that needed
// run-time code would not build.
constexpr uint32_t kWait = BUILTIN_KEY("wait");
// Pins down the decoration the macro adds, with one name as the sample: BUILTIN_KEY("wait") must
// be the CRC of the name with its "$" and suffix. If the two drift apart the build stops here,
// before any test can run.
static_assert(kWait == Crc32Const("$wait@DORVAK_INTER"), "keys are computed at compile time");

// FindBuiltin() is given nothing but the 32-bit key, so two names with one key could not be told
// apart and a script would reach the wrong built-in. CRC-32 doesn't rule such clashes out, which
// is why every name is tried, and why a new name belongs in the list.
TEST(BuiltinNames, KeysAreDistinct) {
  std::set<uint32_t> keys;
  for (const char *name : kNames) {
    // The explicit std::string is needed because "$" + name would add two pointers. The temporary
    // lives until the end of the full expression, so the pointer from c_str() stays valid while
    // the CRC is computed.
    uint32_t key = Crc32String((std::string("$") + name + "@DORVAK_INTER").c_str());
    // insert().second is false when the key is already there. EXPECT lets the loop go on, so one
    // run names every clashing entry; the name printed is the later one of a pair, and its partner
    // stands somewhere above it in the list.
    EXPECT_TRUE(keys.insert(key).second) << name;
  }
  // Each clash leaves the set one short of the number of names, so equality says once more that
  // there was none.
  EXPECT_EQ(keys.size(), sizeof kNames / sizeof *kNames);
  // A floor for the list itself: the checks above would also pass on a list cut down to a few
  // names, while this one needs at least 481.
  EXPECT_GT(keys.size(), 480u);
}

// Looks the built-ins up as a script's call would, by key alone, with the key computed at run
// time. An entry whose stored key was made from another spelling or decoration is therefore not
// found. The test registers nothing itself, so these entries have to be in the table without any
// set-up.
TEST(BuiltinNames, InlineBuiltinsAreRegistered) {
  // These 21 names are also the first 21 of kNames, in another order. A built-in that moves into
  // the dispatcher's own table should be added here too, or its absence would go unnoticed.
  const char *inlineNames[] = {"wait", "timer_sync", "key_wait", "key_stat", "key_release_wait", "draw_wait",
                               "thread_end", "thread_is_exist", "thread_set_restart", "timer_speed",
                               "timer_adjust", "reset_exec", "exit", "system_end", "screen_mode",
                               "mouse_is_valid", "mouse_enable", "mouse_disable", "show_mouse_cursor",
                               "mouse_set_pos", "mouse_move"};
  for (const char *name : inlineNames) {
    const BuiltinEntry *e = FindBuiltin(Crc32String((std::string("$") + name + "@DORVAK_INTER").c_str()));
    // ASSERT, because the next line reads through e. It also ends the test, so names after the
    // first missing one are not looked at in that run.
    ASSERT_NE(e, nullptr) << name;
    // Finding an entry shows only that the key matches. Comparing the text as well catches an
    // entry filed under the right key with a different name; the table holds the bare name,
    // without "$" and suffix.
    EXPECT_STREQ(e->name, name);
  }
}

// Writes the interpreter's opcodes out as text, one line for each in rising order, and compares
// the whole with opcodes.txt. An opcode that is missing, added, renamed, renumbered or given
// another operand layout on one side only makes the two texts differ.
TEST(OpcodeNames, TheInterpreterAndTheAssemblerReadOneList) {
  // Indexed by the value OpcodeOperands() returns, so the order must follow the interpreter's
  // numbering of the layouts. A new layout needs its word at the same position; a value of 12 or
  // more would read past the end.
  static const char *const kLayouts[] = {"NONE", "I32", "F32", "I16", "REL", "STR", "VAR", "ELEM", "CALL", "BUILTIN", "TYPES", "JTABLE"};
  std::string mine;
  // The counter is wider than an opcode on purpose: a uint16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (unsigned op = 0; op < 0x10000; ++op) {
    const char *name = OpcodeName(uint16_t(op));
    // Values without a name are gaps in the numbering. They are skipped before their operand
    // layout is used as an index.
    if (!name) continue;
    // Besides the name, a line takes at most 15 bytes: four hex digits, two spaces, a layout of up
    // to seven letters, the newline and the final zero. That leaves room for names of up to 49
    // characters; a longer one would be cut off together with its newline.
    char line[64];
    snprintf(line, sizeof line, "%04X %s %s\n", op, name, kLayouts[OpcodeOperands(uint16_t(op))]);
    mine += line;
  }
  EXPECT_EQ(mine, ReadWholeFile("opcodes.txt"));
  // Two fixed points that don't depend on the text file: the underscores of the constant's name
  // stand for dots in the opcode's name, and an unassigned value gives a null pointer, which the
  // loop above relies on.
  EXPECT_STREQ(OpcodeName(OP_st_add_i), "st.add.i");
  EXPECT_EQ(OpcodeName(0x102), nullptr);
}

}  // namespace
