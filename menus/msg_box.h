// ZXMsgBox: the game's one modal message box. Requests queue (oldest first) and show one at a time with a
// scale-in; the player's answer goes to the request's callback, then the next request shows. Escape answers
// the box on screen (OK for an OK box, NO for a yes/no box): a box is never hidden unanswered.
//
//   ZXMsgBox::Show("You Are Offline", "Please connect your device to the internet to continue");
//   ZXMsgBox::Show("Are You Sure?", text, ZXMsgBoxType::YES_NO, [](ZXMsgBoxResponse r) { ... });
//
// ZXDialogBox is the older front end to the same box.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/core/slot.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

enum class ZXMsgBoxType { YES_NO = 0, OK = 1 };
enum class ZXMsgBoxResponse { NO = 0, OK = 1 };
using ZXMsgBoxHandler = std::function<void(ZXMsgBoxResponse response)>;

class ZXMsgBox : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXMsgBox";
    static constexpr float SCALE_IN_TIME = 0.3f;

    struct ZXMsgBoxMessage {
        std::string Title; // upper case; not displayed
        std::string Message;
        ZXMsgBoxType MsgType = ZXMsgBoxType::OK;
        ZXMsgBoxHandler CallBack;
    };

    static constexpr engine::SlotRef<ZXMsgBox> _Instance{};

    engine::Ref<engine::GameObject> PanelParent;
    engine::Ref<engine::GameObject> ScaleParent;
    engine::Ref<engine::Label> MainTextLabel;
    engine::Ref<engine::Button> ButtonOk;
    // The YES and NO buttons of a yes/no box (scene content: shown only for that kind).
    engine::Ref<engine::Button> ButtonYes;
    engine::Ref<engine::Button> ButtonNo;

    static void Show(std::string_view title, std::string_view message);
    static void Show(std::string_view title, std::string_view message, ZXMsgBoxType type);
    static void Show(std::string_view title, std::string_view message, ZXMsgBoxType type,
                     ZXMsgBoxHandler callbackHandle);
    static bool IsShowingDialog();
    // The back key answered a box this frame: the menu manager leaves that press alone.
    static bool BackKeyAnsweredThisFrame();

    // "title#message" from outside the game code (the platform layer); without a "#" nothing shows.
    void ShowOkDialogFromExternalRequest(std::string_view message);
    void ButtonOk_OnClick() { FinishMsgDialog(ZXMsgBoxResponse::OK); }
    void ButtonNo_OnClick() { FinishMsgDialog(ZXMsgBoxResponse::NO); }
    // Answers the box on screen; nothing when none is up.
    void FinishMsgDialog(ZXMsgBoxResponse response);

    const std::optional<ZXMsgBoxMessage>& CurrentMessage() const { return m_CurrentMessage; }
    size_t QueuedCount() const { return m_MessageBoxQueue.size(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetStatics() { s_answeredFrame = -1; }

private:
    engine::SlotInstall<ZXMsgBox> m_instanceSlot;
    static inline int64_t s_answeredFrame = -1;
    bool CanShow() const;
    void Display(ZXMsgBoxMessage message);

    std::deque<ZXMsgBoxMessage> m_MessageBoxQueue;
    std::optional<ZXMsgBoxMessage> m_CurrentMessage;
    engine::ScopedConnection m_okClick, m_yesClick, m_noClick;
};

class ZXDialogBox : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXDialogBox";
    using YesNoDialogFunction = std::function<void(bool yes)>;
    YesNoDialogFunction m_YesNoFunction;

    static void showConfirmBox(std::string_view title, std::string_view message);
    // Never opened a box of its own; the caller is answered NO at once so that it never waits for ever.
    static void CreateYesNoBox(std::string_view title, std::string_view msg, const YesNoDialogFunction& func);
    void YesNoCallback(std::string_view msg);
};

// The box over the menus' canvas, hidden until a message shows (msg_box_layout.cpp).
ZXMsgBox* BuildMsgBox(engine::Transform* parent);
