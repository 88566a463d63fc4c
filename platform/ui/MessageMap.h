#pragma once
// Message maps: a class lists the messages, commands and notifications it
// handles in one table next to it, each entry naming the member it calls.
//
//   const MessageMap* CBandDlg::GetMessageMap() const
//   {
//       static const MessageMap map(CDialog::GetMessageMap(), {
//           MapMessage(WM_WORKER_DONE, &CBandDlg::OnWorkerDone),             // LRESULT (WPARAM, LPARAM)
//           MapCommand(IDC_APPLY, &CBandDlg::OnApply),                        // void ()
//           MapCommandRange(IDC_BAND0, IDC_BAND0 + 30, &CBandDlg::OnBand),    // void (int n), n = id - first
//           MapNotification(IDC_NAME, EN_CHANGE, &CBandDlg::OnNameChange),   // void ()
//           MapNotify(IDC_TABS, TCN_SELCHANGE, &CBandDlg::OnTabChange),      // void (NMHDR*, LRESULT*)
//       });
//       return &map;
//   }
//
// What each entry catches:
// - MapMessage: a message by number (the program's own, posted or sent, or a
//   standard one, which it then takes before the virtual handler named after
//   it). The handler's result is the message's result; it may call Default().
// - MapCommand / MapCommandRange: WM_COMMAND with code 0 (a button click, a
//   menu entry) or 1 (an accelerator) from the control or menu entry of the id.
// - MapNotification / MapNotificationRange: WM_COMMAND with exactly that
//   notification code (EN_CHANGE, CBN_SELCHANGE, LBN_DBLCLK...).
// - MapNotify / MapNotifyRange: WM_NOTIFY of that id and code; the handler
//   writes the answer into *result (0 unless it does).
// A range handler receives the id's place in the range (id - first), so two
// ranges of one strip (an edit 8630 + n and its spin 8610 + n) reach one
// handler with the same n.
//
// Order: the derived class's table first, then its base's (the map named as
// the first argument), and so on; within a table the first entry that
// matches. Reflection comes before any of it: what a control's reflected
// handler takes never reaches its parent's map. What no entry takes goes on
// as before: the virtual handlers (OnCommand, OnNotify, OnPaint...) and the
// default processing.
//
// A big window split over several files gives each file a function that
// returns its part of the table and joins them:
//   static const MessageMap map(CFormView::GetMessageMap(),
//       JoinEntries({ StripMessages(), BandMessages(), LinkMessages() }));
//
// Maps are built once (function-local statics) and only read afterwards.

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Messages.h"

class MessageMap;

// Anything that handles commands through a message map: windows and the application.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Offers WM_COMMAND's id and code to the map's command and notification
    // entries; TRUE when a handler ran. Frames and views override it to route
    // commands on (see FrameWnd.h).
    virtual BOOL OnCmdMsg(UINT id, UINT code);

protected:
    // The class's message map. A class with handlers overrides it with its
    // own table whose base is its base class's map; the default is empty.
    virtual const MessageMap* GetMessageMap() const;

    // Runs the map's handler of a message; false when none takes it.
    bool DispatchMappedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Runs the map's handler of WM_NOTIFY; false when none takes it.
    bool DispatchMappedNotify(NMHDR* header, LRESULT* result);
};

struct MessageEntry {
    enum class Kind { Message, Command, Notification, Notify };
    Kind kind = Kind::Message;
    UINT message = 0; // Message
    UINT first = 0; // Command, Notification, Notify: the ids
    UINT last = 0;
    UINT code = 0; // Notification, Notify
    // Calls the member on target; id is the control's (or command's) id.
    std::function<LRESULT(CCmdTarget& target, UINT id, WPARAM wParam, LPARAM lParam)> call;

    bool HasId(UINT id) const { return id >= first && id <= last; }
};

class MessageMap
{
public:
    MessageMap(const MessageMap* base, std::vector<MessageEntry> entries);

    const MessageMap* Base() const { return m_base; }
    const std::vector<MessageEntry>& Entries() const { return m_entries; }

    // The first entry that takes it, in this table and then the bases'; null when none.
    const MessageEntry* FindMessage(UINT message) const;
    // WM_COMMAND: command entries for codes 0 and 1, notification entries for their code.
    const MessageEntry* FindCommand(UINT id, UINT code) const;
    const MessageEntry* FindNotify(UINT id, UINT code) const;

private:
    const MessageMap* m_base;
    std::vector<MessageEntry> m_entries;
};

// The parts of a table written in several files, in order.
std::vector<MessageEntry> JoinEntries(std::initializer_list<std::vector<MessageEntry>> parts);

// ---- entries ----

namespace message_map_detail
{
template <class T> T& As(CCmdTarget& target)
{
    static_assert(std::is_base_of_v<CCmdTarget, T>, "a message map calls members of a window or the application");
    return static_cast<T&>(target);
}
inline MessageEntry IdEntry(MessageEntry::Kind kind, UINT first, UINT last, UINT code)
{
    MessageEntry e;
    e.kind = kind;
    e.first = first;
    e.last = last;
    e.code = code;
    return e;
}
} // namespace message_map_detail

template <class T> MessageEntry MapMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    MessageEntry e;
    e.kind = MessageEntry::Kind::Message;
    e.message = message;
    e.call
        = [handler](CCmdTarget& t, UINT, WPARAM w, LPARAM l) { return (message_map_detail::As<T>(t).*handler)(w, l); };
    return e;
}

template <class T> MessageEntry MapCommand(UINT id, void (T::*handler)())
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Command, id, id, 0);
    e.call = [handler](CCmdTarget& t, UINT, WPARAM, LPARAM) {
        (message_map_detail::As<T>(t).*handler)();
        return LRESULT { 0 };
    };
    return e;
}

template <class T> MessageEntry MapCommandRange(UINT first, UINT last, void (T::*handler)(int))
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Command, first, last, 0);
    e.call = [handler, first](CCmdTarget& t, UINT id, WPARAM, LPARAM) {
        (message_map_detail::As<T>(t).*handler)(static_cast<int>(id - first));
        return LRESULT { 0 };
    };
    return e;
}

template <class T> MessageEntry MapNotification(UINT id, UINT code, void (T::*handler)())
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Notification, id, id, code);
    e.call = [handler](CCmdTarget& t, UINT, WPARAM, LPARAM) {
        (message_map_detail::As<T>(t).*handler)();
        return LRESULT { 0 };
    };
    return e;
}

template <class T> MessageEntry MapNotificationRange(UINT first, UINT last, UINT code, void (T::*handler)(int))
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Notification, first, last, code);
    e.call = [handler, first](CCmdTarget& t, UINT id, WPARAM, LPARAM) {
        (message_map_detail::As<T>(t).*handler)(static_cast<int>(id - first));
        return LRESULT { 0 };
    };
    return e;
}

template <class T> MessageEntry MapNotify(UINT id, UINT code, void (T::*handler)(NMHDR*, LRESULT*))
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Notify, id, id, code);
    e.call = [handler](CCmdTarget& t, UINT, WPARAM, LPARAM l) {
        LRESULT result = 0;
        (message_map_detail::As<T>(t).*handler)(reinterpret_cast<NMHDR*>(l), &result);
        return result;
    };
    return e;
}

template <class T>
MessageEntry MapNotifyRange(UINT first, UINT last, UINT code, void (T::*handler)(int, NMHDR*, LRESULT*))
{
    MessageEntry e = message_map_detail::IdEntry(MessageEntry::Kind::Notify, first, last, code);
    e.call = [handler, first](CCmdTarget& t, UINT id, WPARAM, LPARAM l) {
        LRESULT result = 0;
        (message_map_detail::As<T>(t).*handler)(static_cast<int>(id - first), reinterpret_cast<NMHDR*>(l), &result);
        return result;
    };
    return e;
}
