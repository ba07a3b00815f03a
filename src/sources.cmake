# Every source file of src/, named once, in the list of the library or program it is built into.
# A list names files, never a pattern: a file lands in a build only where it is listed, so a new
# platform file cannot slip into another platform's build. stackserve_check_sources() (called at
# the end of src/CMakeLists.txt) fails the configure step when a .cpp or .c file under src/ is in
# no list.
# Paths are relative to src/.

# --- the engine (stackserve_host) -----------------------------------------------------------------
set(stackserve_host_srcs
  host/app_info.cpp host/assets.cpp host/components.cpp host/fields.cpp host/file_read.cpp
  host/frame_pacer.cpp host/input.cpp host/java_bridge.cpp host/json.cpp host/log.cpp host/math.cpp
  host/memory_settings_store.cpp host/object.cpp host/ogg_vorbis.cpp host/picking.cpp
  host/play_recorder.cpp host/pointing.cpp host/recording.cpp host/scene_files.cpp
  host/settings_acknowledger.cpp host/strings.cpp host/task_frame_pool.cpp host/utf8.cpp
  host/window_place.cpp host/world.cpp
  host/headless/picture_writer.cpp)
# The Ogg Vorbis decoder (Debian's stb_vorbis; third-party C, a library of its own).
set(stackserve_stb_vorbis_srcs host/stb_vorbis.c)
# Where the settings live: a SQLite file in the desktop's data folder, or the browser's storage.
set(stackserve_host_desktop_srcs host/sqlite_settings_store.cpp host/settings_move_aside.cpp host/data_folder.cpp)
set(stackserve_host_web_srcs host/web/browser_recording.cpp host/web/browser_settings_store.cpp)

# --- the SDL2 backend (stackserve_sdl) ------------------------------------------------------------
set(stackserve_sdl_srcs
  host/sdl/audio_mixer.cpp host/sdl/draw_list.cpp host/sdl/gl_renderer.cpp host/sdl/png_file.cpp
  host/sdl/sdl_audio_output.cpp host/sdl/sdl_input.cpp host/sdl/text_fit.cpp host/sdl/texture_atlas.cpp
  host/sdl/ttf_text_images.cpp host/sdl/window_keeper.cpp host/sdl/window_main.cpp)
set(stackserve_sdl_desktop_srcs host/sdl/platform_desktop.cpp host/sdl/offscreen_picture_writer.cpp)
set(stackserve_sdl_web_srcs host/sdl/platform_web.cpp)

# --- the JNI bridge (stackserve_jni, stackserve_jvm; the Android app's entry) ---------------------
set(stackserve_jni_srcs host/jni/jni_support.cpp host/jni/jni_reports.cpp host/jni/jni_runtime.cpp)
set(stackserve_jni_android_srcs host/jni/android_entry.cpp)
set(stackserve_jvm_srcs host/jni/java_vm.cpp)

# --- the game (stackserve_game) -------------------------------------------------------------------
set(stackserve_common_srcs
  common/clock_text.cpp common/common_components.cpp common/cues.cpp common/player_preferences.cpp
  common/new_things.cpp common/picture_fit.cpp common/pointer_rules.cpp common/settings_panel.cpp
  common/hints_seen.cpp
  common/shop_upgrades.cpp common/stored_values.cpp common/tap_hand.cpp common/text_mesh_controller.cpp
  common/tint_rule.cpp)
set(stackserve_level_srcs
  level/first_use_hints.cpp level/goal_card.cpp level/hint_layout.cpp level/hint_pointer.cpp level/level_components.cpp
  level/level_guide.cpp level/main_game_controller.cpp level/pause_manager.cpp level/result_panel.cpp)
set(stackserve_customers_srcs
  customers/candy_controller.cpp customers/candy_mover.cpp customers/customer_controller.cpp
  customers/customer_order.cpp customers/customers_components.cpp customers/kitchen_queries.cpp
  customers/order_draw.cpp customers/payment_rule.cpp customers/plate_controller.cpp
  customers/product_manager.cpp customers/restaurant_menu.cpp)
set(stackserve_kitchen_srcs
  kitchen/coffee_maker_controller.cpp kitchen/dragged_item.cpp kitchen/grill_controller.cpp
  kitchen/ingredients_controller.cpp kitchen/kitchen_components.cpp kitchen/product_mover.cpp
  kitchen/side_request_mover.cpp kitchen/side_requests_controller.cpp kitchen/template_pick.cpp
  kitchen/trash_bin_controller.cpp)
set(stackserve_screens_srcs
  screens/back_button.cpp screens/career_hand_over.cpp screens/career_level_setup.cpp
  screens/career_map_manager.cpp screens/coinpack_properties.cpp screens/guide_replay_button.cpp
  screens/heart_beat_animation_effect.cpp screens/menu_controller.cpp screens/money_controller.cpp
  screens/screen_taps.cpp screens/screens_components.cpp screens/sfx_player.cpp
  screens/shop_controller.cpp screens/shop_item_properties.cpp screens/texture_scroller.cpp)
set(stackserve_bridge_srcs
  platform_bridge/ad_report.cpp platform_bridge/ad_types.cpp platform_bridge/jni_component.cpp
  platform_bridge/platform_bridge_components.cpp platform_bridge/platform_component.cpp
  platform_bridge/platform_component_base.cpp platform_bridge/platform_interface.cpp)
set(stackserve_game_srcs
  ${stackserve_common_srcs} ${stackserve_level_srcs} ${stackserve_customers_srcs} ${stackserve_kitchen_srcs}
  ${stackserve_screens_srcs} ${stackserve_bridge_srcs} app/game_components.cpp)

# --- the programs' shared part (stackserve_app) and the programs ----------------------------------
set(stackserve_app_srcs
  app/arg_reader.cpp app/autoplay_options.cpp app/autoplayer.cpp app/balance_play.cpp
  app/balance_plot.cpp app/balance_table.cpp app/career_levels.cpp app/game_world.cpp
  app/headless_runner.cpp app/numbers.cpp app/options.cpp app/program_start.cpp
  app/replay_runner.cpp app/script.cpp app/setting_write.cpp)
# `stackserve`: one `main` per platform; the desktop's and the browser's open the game's window.
set(stackserve_main_desktop_srcs app/main_desktop.cpp app/play_in_window.cpp)
set(stackserve_main_web_srcs app/main_web.cpp app/play_in_window.cpp app/web_hooks.cpp)
set(stackserve_main_no_window_srcs app/main_no_window.cpp)
set(stackserve_autoplay_srcs app/autoplay_main.cpp)
# The web build's tool that computes the content's digest when the package is made (web/CMakeLists.txt).
set(stackserve_content_digest_srcs app/content_digest_main.cpp)

# Prefixes each file with src/, for the targets.
function(stackserve_src out)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/src/ OUTPUT_VARIABLE files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Fails when a .cpp or .c file under src/ is in none of the lists above (or a listed file is gone),
# naming it. The search is
# repeated by every build, so a file added later fails the next build, not only a fresh configure.
function(stackserve_check_sources)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.c)
  set(listed)
  get_cmake_property(variables VARIABLES)
  foreach(v IN LISTS variables)
    if(v MATCHES "^stackserve_.*_srcs$")
      list(APPEND listed ${${v}})
    endif()
  endforeach()
  set(missing)
  foreach(f IN LISTS found)
    if(NOT f IN_LIST listed)
      list(APPEND missing src/${f})
    endif()
  endforeach()
  foreach(f IN LISTS listed)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${f})
      list(APPEND missing "src/${f} (listed, but there is no such file)")
    endif()
  endforeach()
  if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n  " names)
    message(FATAL_ERROR "these sources are in no list of src/sources.cmake, so no build would compile them:\n  ${names}\n"
                        "Add each to the list of the library or program it belongs to.")
  endif()
endfunction()
