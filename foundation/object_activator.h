// ObjectActivator<T>: one static call opens every live component of type T, or, when none lives yet
// (`Activate(false)`), the next one that wakes. PopUpActivator<T> is the same for pop-ups.
#pragma once

#include "engine/core/component.h"
#include "engine/core/signal.h"

template <typename T> class ObjectActivator : public engine::Component {
public:
    static inline bool activate = false;
    static inline engine::OwnedSignal<ObjectActivator> OnOpenInvoke;

    static void Activate() { Activate(false); }
    static void Activate(bool showNow) {
        if (!showNow) activate = true;
        OnOpenInvoke.emit();
    }

    void Awake() override {
        m_subscription = OnOpenInvoke.connect([this] { Open(); });
        if (activate) Open();
    }
    void OnDestroy() override { m_subscription.disconnect(); }
    virtual void Open() { activate = false; }

private:
    engine::ScopedConnection m_subscription;
};

template <typename T> class PopUpActivator : public ObjectActivator<T> {
public:
    void Open() override { ObjectActivator<T>::Open(); }
};
