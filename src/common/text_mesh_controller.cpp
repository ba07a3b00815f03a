/*
 * Shows a floating text that grows, rises and then destroys its own object. show clones the given
 * object and sets myText on the clone, which has to happen before onStart starts scaleUp, where
 * the text is written to the mesh. With calmMotion the text takes its final size at once, stays in
 * place and fades out.
 */
#include "common/text_mesh_controller.h"

#include <algorithm>

#include "common/player_preferences.h"

void TextMeshController::describe(host::Fields<TextMeshController>& f) {
    f.state("startingSize", &TextMeshController::startingSize);
    f.state("myText", &TextMeshController::myText);
}

void TextMeshController::onStart() {
    startingSize = object().localScale();
    startTask(scaleUp(), "scaleUp");
}

// Growth and rise are fixed steps per frame (their speed follows the frame rate, and they go
// on while the game is paused); only the final hold counts game time.
host::Task TextMeshController::scaleUp() {
    object().require<host::TextMesh>().text = myText;
    if (player_preferences::calmMotion) {
        growAtOnce();
        for (float t = holdSeconds; t > 0; t -= world().time().deltaTime()) {
            fadeFor(t);
            co_await host::nextFrame();
        }
        world().destroy(object());
        co_return;
    }
    // Only x decides the end. From scale 1 it takes 23 steps, ending at about 2.035 and 0.575
    // higher; a text already at 2 or more skips the growth.
    while (object().localScale().x < 2) {
        host::Vec3 s = object().localScale();
        object().setLocalScale({s.x + 0.045f, s.y + 0.045f, s.z});
        object().setPosition(object().position() + host::Vec3{0, 0.025f, 0});
        co_await host::nextFrame();
    }
    for (float t = holdSeconds;;) {
        t -= world().time().deltaTime();
        object().setPosition(object().position() + host::Vec3{0, 0.01f, 0});
        if (t <= 0) {
            world().destroy(object());
            co_return;
        }
        co_await host::nextFrame();
    }
}

// The size the growth would end at, in the same steps.
void TextMeshController::growAtOnce() {
    host::Vec3 s = object().localScale();
    while (s.x < 2) s = {s.x + 0.045f, s.y + 0.045f, s.z};
    object().setLocalScale(s);
}

void TextMeshController::fadeFor(float secondsLeft) {
    auto& mesh = object().require<host::TextMesh>();
    // A negative baseAlpha_ means the alpha has not been read yet. It is read once, since taking
    // it again would multiply an already faded value.
    if (baseAlpha_ < 0) baseAlpha_ = mesh.color.a;
    // Full alpha while more than fadeSeconds remain, then a straight fall: half of fadeSeconds
    // left gives half the base alpha.
    mesh.color.a = baseAlpha_ * std::min(1.0f, secondsLeft / fadeSeconds);
}

void TextMeshController::show(host::World& world, const host::ObjectRef& floatingText, host::Vec3 position,
                              const std::string& text, std::string_view owner) {
    host::Object* original = floatingText.getOrNull();
    if (!original) {
        host::log::error(std::string(owner) + " is not set: no floating text for \"" + text + "\"");
        return;
    }
    host::Object& clone = world.instantiate(*original, position, host::Quat::identity());
    auto* controller = clone.get<TextMeshController>();
    if (!controller) {
        host::log::error(std::string(owner) + " '" + original->name() + "' has no TextMeshController: no floating text for \"" +
                         text + "\"");
        world.destroy(clone);  // a bare clone would stay on screen forever
        return;
    }
    controller->myText = text;
}

std::string TextMeshController::moneyText(std::int64_t amount) {
    // The sign goes before the currency mark, so -5 gives "- $5"; 0 counts as a gain and gives "+
    // $0".
    return (amount < 0 ? "- $" : "+ $") + std::to_string(amount < 0 ? -amount : amount);
}
