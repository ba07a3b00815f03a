// The --picture requests of a run: after each frame, the pictures asked for at that frame.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "host/headless/picture_writer.h"
#include "host/world.h"

namespace app {

class PictureSchedule {
public:
    PictureSchedule(const std::vector<PictureRequest>& requests, host::PictureWriter& writer, std::ostream& err)
        : writer_(writer), err_(err) {
        for (auto& p : requests) frames_.emplace(p.frame, p.path);
    }
    // Writes the pictures of the frame the world has just run; a failure is said on err.
    void take(host::World& world) {
        auto [from, to] = frames_.equal_range(world.time().frameCount());
        for (auto it = from; it != to; ++it) {
            try {
                writer_.write(world, it->second);
            } catch (const std::exception& e) {
                err_ << "stackserve: picture of frame " << it->first << ": " << e.what() << '\n';
                failed_ = true;
            }
        }
    }
    bool failed() const { return failed_; }
    bool empty() const { return frames_.empty(); }
    long lastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }

private:
    host::PictureWriter& writer_;
    std::ostream& err_;
    std::multimap<long, std::string> frames_;
    bool failed_ = false;
};

}  // namespace app
