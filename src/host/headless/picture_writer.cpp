/*
 * A picture writer that only fails: the reason stored when it is made comes back in the error of
 * every write.
 */
#include "host/headless/picture_writer.h"

namespace host {
namespace {
class UnavailablePictureWriter : public PictureWriter {
public:
    explicit UnavailablePictureWriter(std::string why) : why_(std::move(why)) {}
    // Touches neither the world nor the disk; "a.png" with reason "no display" throws "a.png: no
    // display".
    void write(World&, const std::string& pngPath) override { throw PictureError(pngPath + ": " + why_); }

private:
    std::string why_;
};
}  // namespace

std::unique_ptr<PictureWriter> makeUnavailablePictureWriter(std::string why) {
    return std::make_unique<UnavailablePictureWriter>(std::move(why));
}

}  // namespace host
