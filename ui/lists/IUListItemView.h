// The component on each item object of a list: it is told which data entry it shows and in
// which slot, and binds that entry. The list sends it "InitItem" (with its id) when the object
// is made, and "OnShow" and "OnHide" as the slot comes into use and goes out of it.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Message.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/widgets/UIBase.h"

#include <any>

namespace Quillborne::Framework::UI {

class IUListItemView : public UIBase, public Engine::MessageReceiver {
public:
    using UIBase::Init;

    // UIBase::Init with the item object's name as key and `id`.
    virtual void InitItem(int id);
    // Binds one data entry (an empty value is no data).
    virtual void SetData(const std::any& data) = 0;
    // The size the item takes for that entry; this one is its own rectangle's, whatever the data.
    virtual Engine::Vector2 GetItemSize(const std::any& data);
    virtual void OnShow() {}
    virtual void OnHide() {}

    void SetIndex(int index, int currentShowIndex, int currentShowNum);
    int index() const { return m_index; }
    int currentShowIndex() const { return m_currentShowIndex; }
    int currentShowNum() const { return m_currentShowNum; }

    bool ReceiveMessage(std::string_view name, const std::any& argument) override;

protected:
    // The own rectangle, cached at the first use.
    Engine::RectTransform* rectTransform();

    Engine::ObjectHandle<Engine::RectTransform> m_rectTransform;
    int m_index = 0;
    int m_currentShowIndex = 0;
    int m_currentShowNum = 0;
};

}  // namespace Quillborne::Framework::UI
