// The registrations that hook a pointer component's callback list (a DragAcceptor's drags, a
// LongPressAcceptor's presses): while registered, the component's callback dispatches the
// event of the record's widget, child and parameter.
//
// R is the record class. It holds the callback the proxy fills and names it as R::CallBack;
// AcceptorCallBacks is the component's list that callback goes into.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/input/InputEventRegisterInfo.h"

namespace Quillborne::Framework::UI {

template <typename Member>
struct AcceptorOf;
template <typename Acceptor, typename List>
struct AcceptorOf<List Acceptor::*> {
    using type = Acceptor;
};

template <typename R, typename T, auto AcceptorCallBacks>
class InputAcceptorRegisterInfo : public InputEventRegisterInfoOf<T> {
public:
    using Acceptor = typename AcceptorOf<decltype(AcceptorCallBacks)>::type;

    Engine::ObjectHandle<Acceptor> m_acceptor;

    void AddListener() override
    {
        if (this->registered() || this->pooled()) return;
        InputEventRegisterInfoOf<T>::AddListener();
        if (Acceptor* acceptor = m_acceptor.Get()) (acceptor->*AcceptorCallBacks).Add(Record().*R::CallBack);
    }

    void RemoveListener() override
    {
        if (this->pooled()) return;
        const bool hooked = this->registered();
        this->Unregister();
        // An acceptor destroyed meanwhile took its callbacks with it.
        if (Acceptor* acceptor = m_acceptor.Get(); hooked && acceptor) (acceptor->*AcceptorCallBacks).Remove(Record().*R::CallBack);
        Release();
    }

protected:
    InputAcceptorRegisterInfo() = default;

private:
    R& Record() { return static_cast<R&>(*this); }

    void Release() override { InputEventRegisterInfo::ReleaseAs(&Record()); }
    void Clear() override
    {
        InputEventRegisterInfoOf<T>::Clear();
        m_acceptor = {};
        Record().*R::CallBack = nullptr;
    }
};

}  // namespace Quillborne::Framework::UI
