#pragma once
// The Qt widget that hosts a CWnd: it turns Qt's events into the window's
// messages and runs its base class's own handling only when the window's
// default processing asks for it (CWnd::Default). HostWidget<QWidget> hosts
// plain windows; standard controls host themselves in HostWidget<QLineEdit>,
// HostWidget<QPushButton>... by overriding CWnd::CreateHost.

#include <QCloseEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

#include "platform/ui/Wnd.h"

class HostBridge
{
public:
    virtual ~HostBridge() = default;
    virtual CWnd* Owner() const = 0;
    // The window object is going away: from now on the widget acts alone.
    virtual void Detach() = 0;
    // Another window object takes the widget over (CWnd::SubclassWindow).
    virtual void Reattach(CWnd* owner) = 0;
    // True when Qt paints the widget itself (the default of WM_PAINT).
    virtual bool NativePaint() const = 0;
};

namespace host
{
// Each dispatches one Qt event to the owner as its message(s); base runs the
// widget's own handling of the event.
void Mouse(CWnd* owner, QWidget* widget, QMouseEvent* e, const std::function<void()>& base);
void Wheel(CWnd* owner, QWidget* widget, QWheelEvent* e, const std::function<void()>& base);
void Key(CWnd* owner, QKeyEvent* e, bool down, const std::function<void()>& base);
void Focus(CWnd* owner, QFocusEvent* e, bool in, const std::function<void()>& base);
// A top-level window gained or lost the activation: WM_ACTIVATE (WA_ACTIVE or
// WA_INACTIVE, lParam the window on the other side of the change or null).
void Activate(CWnd* owner, bool active);
void Enter(CWnd* owner);
void Leave(CWnd* owner);
// Prepares a new hosting widget (mouse tracking, focus policy, attributes).
void Init(QWidget* widget);
} // namespace host

template <class Base> class HostWidget : public Base, public HostBridge
{
public:
    template <class... Args>
    explicit HostWidget(CWnd* owner, bool nativePaint, Args&&... args)
        : Base(std::forward<Args>(args)...)
        , m_owner(owner)
        , m_nativePaint(nativePaint)
    {
        host::Init(this);
    }
    ~HostWidget() override
    {
        if (m_owner != nullptr)
            m_owner->HostDestroyed();
    }
    CWnd* Owner() const override { return m_owner; }
    void Detach() override { m_owner = nullptr; }
    void Reattach(CWnd* owner) override { m_owner = owner; }
    bool NativePaint() const override { return m_nativePaint; }

protected:
    // Tab reaches the window as a key like any other (Qt would move the focus
    // itself first); the dialog keys decide what it does.
    bool event(QEvent* e) override
    {
        if (m_owner != nullptr && Base::isWindow()
            && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)) {
            const bool handled = Base::event(e);
            host::Activate(m_owner, e->type() == QEvent::WindowActivate);
            return handled;
        }
        if (m_owner != nullptr && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(k);
                return true;
            }
        }
        return Base::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::mousePressEvent(e);
        host::Mouse(m_owner, this, e, [&] { Base::mousePressEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::mouseReleaseEvent(e);
        host::Mouse(m_owner, this, e, [&] { Base::mouseReleaseEvent(e); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::mouseDoubleClickEvent(e);
        host::Mouse(m_owner, this, e, [&] { Base::mouseDoubleClickEvent(e); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::mouseMoveEvent(e);
        host::Mouse(m_owner, this, e, [&] { Base::mouseMoveEvent(e); });
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::wheelEvent(e);
        host::Wheel(m_owner, this, e, [&] { Base::wheelEvent(e); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::keyPressEvent(e);
        host::Key(m_owner, e, true, [&] { Base::keyPressEvent(e); });
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::keyReleaseEvent(e);
        host::Key(m_owner, e, false, [&] { Base::keyReleaseEvent(e); });
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::focusInEvent(e);
        host::Focus(m_owner, e, true, [&] { Base::focusInEvent(e); });
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::focusOutEvent(e);
        host::Focus(m_owner, e, false, [&] { Base::focusOutEvent(e); });
    }
    void enterEvent(QEnterEvent* e) override
    {
        Base::enterEvent(e);
        if (m_owner != nullptr)
            host::Enter(m_owner);
    }
    void leaveEvent(QEvent* e) override
    {
        Base::leaveEvent(e);
        if (m_owner != nullptr)
            host::Leave(m_owner);
    }
    void paintEvent(QPaintEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::paintEvent(e);
        m_owner->HostPaint(m_nativePaint, e->region(), [&] { Base::paintEvent(e); });
    }
    void resizeEvent(QResizeEvent* e) override
    {
        Base::resizeEvent(e);
        if (m_owner != nullptr)
            m_owner->HostResized();
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (m_owner == nullptr)
            return Base::closeEvent(e);
        e->ignore(); // the window closes itself (or not) in WM_CLOSE
        m_owner->HostClose();
    }

private:
    CWnd* m_owner;
    bool m_nativePaint;
};
