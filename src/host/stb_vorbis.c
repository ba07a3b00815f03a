/* Debian's stb_vorbis (libstb-dev), compiled once here for the desktop and the web build alike:
   its header holds the decoder itself. The game reads Ogg files from memory only. */
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#include <stb/stb_vorbis.h>
