#pragma once
#include "platform/PointerEventData.h"

// The pointer events a component can answer: it derives from Component and
// from each interface it handles. The event system finds a handler by walking
// up from the hit node to the nearest node with an active, enabled component
// that implements the interface.

namespace engine {

// Released over the node that was pressed, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pointer went down over the node.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// The pressed pointer moved far enough to start a drag; position is the press position.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Every move of a drag, including the one that began it. Having this handler
// is what makes a node draggable.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

// The drag is over; delivered after the drop.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// A drag was released over the node; delivered before the dragged object's end of drag.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& data) = 0;
};

}  // namespace engine
