// Pictures of the scene with no window and no display: an EGL context on Mesa's surfaceless
// platform (software rendering when there is no GPU) drawing with the window's renderer into
// a framebuffer object. Works under Xvfb and with no X server at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/picture_writer.h"

namespace host {

class GlRenderer;

class OffscreenPictureWriter : public PictureWriter {
public:
    // Nothing is opened until the first picture is asked for.
    explicit OffscreenPictureWriter(std::string contentDir);
    ~OffscreenPictureWriter() override;

    void write(World& world, const std::string& pngPath) override;
    // The scene as RGBA bytes, top row first, width * height * 4. Throws PictureError.
    std::vector<std::uint8_t> render(World& world, int width, int height);

private:
    struct Context;
    void makeCurrent();
    void sizeTarget(int width, int height);

    std::string contentDir_;
    std::unique_ptr<Context> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

std::unique_ptr<PictureWriter> makeOffscreenPictureWriter(const std::string& contentDir);

}  // namespace host
