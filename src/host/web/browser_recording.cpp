/*
 * Stores the bytes of a recording in the browser's IndexedDB and offers files for download. The
 * C++ side is a thin layer: browserRecording sets up a page-wide recorder in Module, and every
 * write hands it a copy of its bytes. The recorder gathers them in memory, and a flush joins them
 * into one chunk under a numbered key. The database opens asynchronously, so writes made before it
 * is ready wait in the same list.
 */
#include "host/web/browser_recording.h"

#include <emscripten/emscripten.h>

// The page side. Blocks are gathered and written as one chunk a quarter of a second later (and
// at once when the page is hidden or left): one IndexedDB write a frame would cost more than the
// frame. Module.stackserveStoredRecordings() lists what is stored, for the page and its tests.
EM_JS(void, stackserve_recording_begin, (int keep), {
    var rec = Module.stackserveRecording = {
        id: new Date().toISOString().replace(/[:.]/g, "-"), pending: [], chunks: 0, db: null, timer: 0, dead: false
    };
    function chunkRange(id) { return IDBKeyRange.bound(id + "/", id + "/\uffff"); }
    rec.flush = function() {
        // Cleared before the early return so that the next append can set a new timer. While the
        // database is still opening the blocks stay in pending, and open.onsuccess flushes them.
        rec.timer = 0;
        if (!rec.db || !rec.pending.length) return;
        var size = rec.pending.reduce(function(n, p) { return n + p.length; }, 0);
        var all = new Uint8Array(size), at = 0;
        rec.pending.forEach(function(p) { all.set(p, at); at += p.length; });
        rec.pending = [];
        // The padding makes the keys sort as text in the order of writing: 00000009 comes before
        // 00000010, where a plain 9 would come after 10. Reading back relies on this, since getAll
        // returns the chunks in key order.
        var key = rec.id + "/" + String(rec.chunks++).padStart(8, "0");
        try {
            rec.db.transaction("chunks", "readwrite").objectStore("chunks").put(all, key);
        } catch (e) { console.warn("stackserve: the recording cannot be stored: " + e); }
    };
    rec.append = function(bytes) {
        if (rec.dead) return;
        rec.pending.push(bytes);
        // One timer serves all blocks that arrive before it fires; later ones do not push the
        // flush back.
        if (!rec.timer) rec.timer = setTimeout(rec.flush, 250);
    };
    window.addEventListener("pagehide", rec.flush);
    document.addEventListener("visibilitychange", function() { if (document.hidden) rec.flush(); });
    function prune(db) {
        // Both stores share one transaction, so an old recording's entry and its chunks go
        // together or not at all.
        var tx = db.transaction(["recordings", "chunks"], "readwrite");
        var req = tx.objectStore("recordings").getAllKeys();
        req.onsuccess = function() {
            var ids = req.result.sort();
            // Leaves keep - 1 old recordings to make room for this one. With keep 10 and 12
            // stored, i runs over 0, 1 and 2, which leaves 9 and the new one. The ids are ISO
            // times, so sorting puts the oldest first.
            for (var i = 0; i + keep - 1 < ids.length; ++i) {
                tx.objectStore("recordings").delete(ids[i]);
                tx.objectStore("chunks").delete(chunkRange(ids[i]));
            }
            tx.objectStore("recordings").put({ id: rec.id, started: Date.now() }, rec.id);
        };
    }
    Module.stackserveStoredRecordings = function() {
        return new Promise(function(resolve, reject) {
            // Until the database is open the list is empty. Blocks still in pending are not part
            // of the result either.
            if (!rec.db) return resolve([]);
            var tx = rec.db.transaction(["recordings", "chunks"], "readonly");
            var ids = tx.objectStore("recordings").getAllKeys();
            ids.onsuccess = function() {
                var out = [], left = ids.result.length;
                if (!left) return resolve(out);
                ids.result.sort().forEach(function(id, i) {
                    var parts = tx.objectStore("chunks").getAll(chunkRange(id));
                    parts.onsuccess = function() {
                        var size = parts.result.reduce(function(n, p) { return n + p.length; }, 0);
                        var bytes = new Uint8Array(size), at = 0;
                        parts.result.forEach(function(p) { bytes.set(p, at); at += p.length; });
                        // Stored by index, so the list stays oldest first whatever order the
                        // requests finish in; left counts those still outstanding, and the last
                        // one resolves the promise.
                        out[i] = { id: id, bytes: bytes };
                        if (--left === 0) resolve(out);
                    };
                });
            };
            tx.onerror = function() { reject(tx.error); };
        });
    };
    try {
        var open = indexedDB.open("stackserve-recordings", 1);
        open.onupgradeneeded = function() {
            // Neither store has a key path, so each put must pass its key explicitly.
            open.result.createObjectStore("chunks");
            open.result.createObjectStore("recordings");
        };
        open.onsuccess = function() { rec.db = open.result; prune(rec.db); rec.flush(); };
        open.onerror = function() {
            // From here on append drops its bytes; otherwise pending would grow for the whole game
            // with nowhere to go.
            rec.dead = true;
            rec.pending = [];
            console.warn("stackserve: this game is not recorded: the browser's storage refused it (" + open.error + ")");
        };
    } catch (e) {
        rec.dead = true;
        console.warn("stackserve: this game is not recorded: " + e);
    }
});

// slice copies the bytes out of the program's memory. They wait in pending after this call
// returns, when the caller may already have reused its buffer.
EM_JS(void, stackserve_recording_append, (const char* bytes, int size), {
    if (Module.stackserveRecording) Module.stackserveRecording.append(HEAPU8.slice(bytes, bytes + size));
});

// The object URL and the link stay for a second after the click so that the download can start
// before they are removed.
EM_JS(void, stackserve_offer_download, (const char* name, const char* bytes, int size), {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: "application/octet-stream" });
    var a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    if (Module.onDownloadOffered) Module.onDownloadOffered(UTF8ToString(name), size);
});

namespace host {
namespace {

class BrowserRecording : public RecordingOutput {
public:
    // Returns before anything is stored; the view need only stay valid during the call.
    void write(std::string_view bytes) override { stackserve_recording_append(bytes.data(), int(bytes.size())); }
};

}  // namespace

// The object itself holds no state. The page's recorder must exist before the first write, since
// an append without one is ignored.
std::unique_ptr<RecordingOutput> browserRecording(int keep) {
    stackserve_recording_begin(keep);
    return std::make_unique<BrowserRecording>();
}

void offerDownload(const std::string& fileName, const std::string& bytes) {
    stackserve_offer_download(fileName.c_str(), bytes.data(), int(bytes.size()));
}

}  // namespace host
