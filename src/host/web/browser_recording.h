// Recordings of play in the browser: kept in the browser's IndexedDB (database
// "stackserve-recordings"), the newest 10, each in chunks written as the game goes (a closed tab
// keeps what was written before it); bug reports go to the player as a download.
#pragma once

#include <memory>
#include <string>

#include "host/play_recorder.h"

namespace host {

// A recording kept in the browser's storage; the oldest beyond `keep` are removed. Where the
// browser refuses storage the game plays on unrecorded (the console says so).
std::unique_ptr<RecordingOutput> browserRecording(int keep);

// Offers the bytes to the player as a file to save (the browser's download).
void offerDownload(const std::string& fileName, const std::string& bytes);

}  // namespace host
