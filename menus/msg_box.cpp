/*
 * Runs a queue of modal messages and sends each answer back to whoever asked. The static Show only
 * adds to the queue; Update takes the oldest message when none is current and passes it to
 * Display, which fills in the window and opens it. Button presses and the back key both end in
 * FinishMsgDialog, which calls the callback and moves on to the next message. m_CurrentMessage is
 * what marks a box as being on screen.
 */
#include "menus/msg_box.h"

#include "menus/back_key.h"
#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

#include <algorithm>
#include <cctype>

namespace {
// The reply that agrees to nothing: OK where it is the only answer, otherwise NO. It serves both
// the back key and boxes that cannot be shown.
ZXMsgBoxResponse safeReply(ZXMsgBoxType type) {
    return type == ZXMsgBoxType::OK ? ZXMsgBoxResponse::OK : ZXMsgBoxResponse::NO;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The character goes in as unsigned char because toupper is undefined for negative values,
    // which plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}
} // namespace

bool ZXMsgBox::BackKeyAnsweredThisFrame() {
    return s_answeredFrame == engine::Time::frameCount();
}

void ZXMsgBox::Show(std::string_view title, std::string_view message) {
    Show(title, message, ZXMsgBoxType::OK, nullptr);
}

void ZXMsgBox::Show(std::string_view title, std::string_view message, ZXMsgBoxType type) {
    Show(title, message, type, nullptr);
}

void ZXMsgBox::Show(std::string_view title, std::string_view message, ZXMsgBoxType type,
                    ZXMsgBoxHandler callbackHandle) {
    // Whoever asked is always answered: a box that cannot show gives the safe reply at once.
    if (!_Instance) {
        engine::Log::warning("ZXMsgBox: Show() - _Instance is null!!!");
        if (callbackHandle) callbackHandle(safeReply(type));
        return;
    }
    if (_Instance->CanShow()) {
        // Nothing appears yet: the message waits for Update, or for the current box to be
        // answered.
        _Instance->m_MessageBoxQueue.push_back(
            {upper(title), std::string(message), type, std::move(callbackHandle)});
        return;
    }
    if (callbackHandle) {
        engine::Log::warning("ZXMsgBox: Show() - Could not show message box so invoking function");
        callbackHandle(safeReply(type));
    }
}

bool ZXMsgBox::IsShowingDialog() {
    return _Instance && _Instance->m_CurrentMessage.has_value();
}

void ZXMsgBox::ShowOkDialogFromExternalRequest(std::string_view message) {
    // Text after a second "#" is dropped: "News#Hello#x" gives the title "News" and the message
    // "Hello".
    const size_t hash = message.find('#');
    if (hash == std::string_view::npos) return;
    std::string_view rest = message.substr(hash + 1);
    const size_t next = rest.find('#');
    if (next != std::string_view::npos) rest = rest.substr(0, next);
    Show(message.substr(0, hash), rest, ZXMsgBoxType::OK, nullptr);
}

bool ZXMsgBox::CanShow() const {
    // Names the first missing part only. The YES and NO buttons are not required, so a scene
    // without them still passes.
    const char* missing = !PanelParent     ? "ZXMsgBox: PanelParent is null"
                          : !ScaleParent   ? "ZXMsgBox: ScaleParent is null"
                          : !MainTextLabel ? "ZXMsgBox: MainTextLabel is null"
                          : !ButtonOk      ? "ZXMsgBox: ButtonOk is null"
                                           : nullptr;
    if (missing) engine::Log::warning(missing);
    return missing == nullptr;
}

void ZXMsgBox::Display(ZXMsgBoxMessage message) {
    // Checked again because parts may have gone since the message was queued. The callback is
    // answered and m_CurrentMessage stays as it was, which tells FinishMsgDialog that nothing
    // opened.
    if (!CanShow()) {
        if (message.CallBack) message.CallBack(safeReply(message.MsgType));
        return;
    }
    const bool ok = message.MsgType == ZXMsgBoxType::OK;
    // The message is outside text: it is set as plain text, never read as a format.
    MainTextLabel->setText(message.Message);
    m_CurrentMessage = std::move(message);
    PanelParent->setActive(true);
    ButtonOk->gameObject()->setActive(ok);
    if (ButtonYes) ButtonYes->gameObject()->setActive(!ok);
    if (ButtonNo) ButtonNo->gameObject()->setActive(!ok);
    MenuStyle::ScaleIn(ScaleParent.get(), SCALE_IN_TIME, 0.25f);
}

void ZXMsgBox::FinishMsgDialog(ZXMsgBoxResponse response) {
    if (!m_CurrentMessage) return;
    // The callback may queue another box; it then shows at once, without the panel closing.
    ZXMsgBoxHandler callback = std::move(m_CurrentMessage->CallBack);
    m_CurrentMessage->CallBack = nullptr;
    if (callback) callback(response);
    if (!m_MessageBoxQueue.empty()) {
        ZXMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
        m_MessageBoxQueue.pop_front();
        m_CurrentMessage.reset();
        Display(std::move(next));
        // If Display could not open the next box there is no current message, and the panel is
        // closed below.
        if (m_CurrentMessage) return;
    }
    m_CurrentMessage.reset();
    if (PanelParent && PanelParent->activeSelf()) PanelParent->setActive(false);
}

void ZXMsgBox::Awake() {
    m_instanceSlot.take(this);
}

void ZXMsgBox::Start() {
    if (!CanShow()) return;
    m_okClick = ButtonOk->onClick.connect([this] { ButtonOk_OnClick(); });
    // YES is reported as OK; the response type has no separate value for it.
    if (ButtonYes) m_yesClick = ButtonYes->onClick.connect([this] { ButtonOk_OnClick(); });
    if (ButtonNo) m_noClick = ButtonNo->onClick.connect([this] { ButtonNo_OnClick(); });
}

void ZXMsgBox::Update() {
    if (!m_CurrentMessage) {
        if (!m_MessageBoxQueue.empty()) {
            ZXMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
            m_MessageBoxQueue.pop_front();
            Display(std::move(next));
        } else if (PanelParent && PanelParent->activeSelf()) {
            // Closes a panel left open with no message to show.
            PanelParent->setActive(false);
        }
        return;
    }
    if (MenuBackKeyDown()) {
        // Recorded before the answer is given, so code run by the callback already sees that the
        // back key was used.
        s_answeredFrame = engine::Time::frameCount();
        FinishMsgDialog(safeReply(m_CurrentMessage->MsgType));
    }
}

void ZXMsgBox::OnDestroy() {
    m_instanceSlot.release();
}

void ZXDialogBox::showConfirmBox(std::string_view title, std::string_view message) {
    ZXMsgBox::Show(title, message, ZXMsgBoxType::OK, nullptr);
}

void ZXDialogBox::CreateYesNoBox(std::string_view, std::string_view, const YesNoDialogFunction& func) {
    if (func) func(false);
}

void ZXDialogBox::YesNoCallback(std::string_view msg) {
    // Only the exact text "true" counts as yes. The dialog's object is destroyed after the reply.
    if (m_YesNoFunction) m_YesNoFunction(msg == "true");
    engine::destroy(gameObject());
}
