// The engine's surface for game code, in one include. Read this first.
//
//   World            world.h       the frame loop and every facility below, from Component::world()
//   Object           object.h      name, tag, active flags, transform tree, components
//   Behaviour        behaviour.h   creation / start / update / late update / enable / disable steps
//   Task             task.h        stepped tasks: co_await host::nextFrame(), host::seconds(s)
//   Ref<T>           ref.h         weak references that test missing once an object is gone
//   Fields<T>        fields.h      declare scene-set fields once; the loader, cloning and tools use it
//   Renderer, Collider, AudioSource, TextMesh, Camera   components.h   data the backends draw and play
//   Texture, AudioClip, Font, Material                  assets.h       files under content/
//   InputState       input.h       touches, mouse button 0, keys P, R, Escape (fixed for a frame)
//   Ray, RaycastHit  physics.h     camera rays and raycasts (World::screenPointToRay, raycast)
//   SettingsStore    settings_store.h  the persistent ints, floats and strings
//   Audio            audio.h       music and sound volumes, the scene's looping tune (World::audio)
//   log              log.h         debug lines, warnings, errors
//   JavaRuntime      java_bridge.h the Java side (Android) by static calls; null without a Java VM
//
// Game code must not reach past these headers: no SDL, OpenGL, SQLite, JNI or clock calls.
// The engine's own parts have headers of their own that game code never includes:
// world_internals.h (what objects, the scene loader and cloning do to a World),
// input_collector.h (backends turning events into InputState), scene_files.h (the loader) and
// the backends under sdl/ (desktop and web), headless/, web/ and jni/.
#pragma once

#include "host/app_info.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/behaviour.h"
#include "host/components.h"
#include "host/fields.h"
#include "host/input.h"
#include "host/java_bridge.h"
#include "host/log.h"
#include "host/math.h"
#include "host/object.h"
#include "host/physics.h"
#include "host/ref.h"
#include "host/settings_store.h"
#include "host/task.h"
#include "host/world.h"
