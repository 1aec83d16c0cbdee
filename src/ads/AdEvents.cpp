#include "ads/AdEvents.h"

#include <algorithm>

namespace engine {

int AdEvents::AddHandler(AdEventType type, Handler handler) {
    int id = nextId_++;
    handlers_.push_back({id, type, std::move(handler)});
    return id;
}

void AdEvents::RemoveHandler(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

bool AdEvents::Has(int id) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
}

void AdEvents::Raise(const AdEventArgs& args) {
    // A copy: a handler may change the list. The advert itself stays alive
    // meanwhile: the queue that raises its events holds it for the call.
    std::vector<Entry> due;
    for (const Entry& e : handlers_)
        if (e.type == args.type) due.push_back(e);
    for (const Entry& e : due)
        if (Has(e.id) && e.handler) e.handler(args);
}

}  // namespace engine
