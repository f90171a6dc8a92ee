#include "engine/services/desktop_ad_network.h"

namespace engine {

struct DesktopAdNetwork::State {
    int fullScreen = 0;
    float countdown = 0;
};

DesktopAdNetwork::DesktopAdNetwork() : m_state(std::make_unique<State>()) {}
DesktopAdNetwork::~DesktopAdNetwork() = default;

float DesktopAdNetwork::adWidthPixels(const Ad&) const {
    return 0;
}
float DesktopAdNetwork::adHeightPixels(const Ad&) const {
    return 0;
}
int DesktopAdNetwork::showingFullScreen() const {
    return m_state->fullScreen;
}
void DesktopAdNetwork::closeFullScreen() {}
float DesktopAdNetwork::countdownLeft() const {
    return m_state->countdown;
}
void DesktopAdNetwork::onInitialize() {
    postInitialized();
}
void DesktopAdNetwork::onLoad(Ad& ad, const AdRequest&) {
    post(ad, AdEvent::loaded());
}
void DesktopAdNetwork::onShow(Ad&) {}
void DesktopAdNetwork::onHide(Ad&) {}
void DesktopAdNetwork::onDestroy(Ad&) {}
void DesktopAdNetwork::onSetPosition(Ad&) {}
void DesktopAdNetwork::onFrame(float) {}

} // namespace engine
