// The event list and the delivery of raised events into their owner threads.
#include "core/events/events.h"

#include <stdlib.h>

#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_error.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/platform/memalloc.h"

static EventEntry *g_head;
static EventEntry *g_tail;
static int g_count;
static int g_locked;

const EventEntry *FirstEvent() { return g_head; }
int EventCount() { return g_count; }
void SetEventLock(int locked) { g_locked = locked; }
int IsEventLocked() { return g_locked; }

static void Unlink(EventEntry *e) {
  if (e->prev) e->prev->next = e->next;
  else g_head = e->next;
  if (e->next) e->next->prev = e->prev;
  else g_tail = e->prev;
  --g_count;
  free(e);
}

// Removes, unless the list is locked, every entry the test picks.
template <typename Pick>
static void RemoveWhere(Pick pick) {
  if (g_locked) return;
  for (EventEntry *e = g_head; e;) {
    EventEntry *next = e->next;
    if (pick(*e)) Unlink(e);
    e = next;
  }
}

void MarkEventsPermanent() {
  for (EventEntry *e = g_head; e; e = e->next) e->permanent = 1;
}

void PurgeEvents() {
  RemoveWhere([](const EventEntry &e) { return !e.permanent; });
}

void ReleaseEventAll() {
  for (EventEntry *e = g_head; e; e = e->next) e->permanent = 0;
  RemoveWhere([](const EventEntry &) { return true; });
}

void ReleaseThreadEvents(int32_t threadId) {
  RemoveWhere([threadId](const EventEntry &e) { return e.owner == threadId && !e.permanent; });
}

void HookEvent(uint32_t key, uint8_t *handler, int atHead) {
  ScriptThread *t = CurrentThread();
  if (!t) return;
  EventEntry *e = static_cast<EventEntry *>(MemAlloc(sizeof(EventEntry)));
  if (!e) return;
  e->owner = t->id;
  e->permanent = 0;
  e->key = key;
  e->handler = handler;
  e->prev = e->next = nullptr;
  if (atHead) {
    e->next = g_head;
    if (g_head) g_head->prev = e;
    else g_tail = e;
    g_head = e;
  } else {
    e->prev = g_tail;
    if (g_tail) g_tail->next = e;
    else g_head = e;
    g_tail = e;
  }
  ++g_count;
}

void UnhookEvent(uint32_t key, const uint8_t *handler) {
  ScriptThread *t = CurrentThread();
  if (!t) return;
  int32_t id = t->id;
  RemoveWhere([=](const EventEntry &e) { return e.owner == id && e.key == key && e.handler == handler && !e.permanent; });
}

// The values an event carries, taken off the raising thread's stack in stack order
// (the first argument last); they keep their references until released.
struct EventValues {
  std::vector<Item> items;
  ~EventValues() {
    for (Item &it : items) ReleaseValue(&it);
  }
};

// Takes the top n values off the current frame and, when asked, pushes the int 0 of
// a built-in's result. 0 (nothing moved) when the frame holds fewer than n values.
static int TakeValues(uint32_t key, int32_t n, int pushResult, EventValues *out) {
  if (n < 0 || n > FrameValueCount()) {
    ScriptError("FireEvent : イベント[%08X]の値の数[%d]がスタックの値より多すぎます", key, n);
    return 0;
  }
  ScriptThread *t = CurrentThread();
  if (n > 0) {
    CallFrame *f = CurrentFrame();
    out->items.assign(t->stack + f->sp - n, t->stack + f->sp);
    f->sp -= n;
  }
  if (pushResult && t) PushInt(0);
  return 1;
}

// Opens a frame for the handler on top of the thread's innermost frame, whose result
// is dropped, with copies of the values and their count as its arguments.
static int Deliver(ScriptThread *t, uint8_t *handler, const EventValues &values) {
  int32_t n = int32_t(values.items.size());
  ScriptThread *previous = SwitchThread(t);
  int delivered = 0;
  if (ReserveThreadStack(t, n + 1)) {
    int32_t depth = t->depth;
    CurrentFrame()->discard = 1;
    PushCallFrame(t);
    if (t->depth != depth) {
      PushArgumentBlock(t, values.items.data(), n);  // the room was made above
      SetFrameCode(&t->frames[t->depth], handler);
      delivered = 1;
    }
  } else {
    ScriptError("FireEvent : スタックに空きがありません");
  }
  SwitchThread(previous);
  return delivered;
}

int FireEvent(uint32_t key, int32_t n, int pushResult) {
  EventValues values;
  if (!TakeValues(key, n, pushResult, &values)) return 0;
  ScriptThread *raiser = CurrentThread();
  int intoRaiser = 0;
  for (EventEntry *e = g_head; e;) {
    EventEntry *next = e->next;
    if (e->key == key) {
      ScriptThread *owner = FindThreadById(e->owner);
      if (owner) {
        if (Deliver(owner, e->handler, values) && owner == raiser) intoRaiser = 1;
      } else if (!g_locked && !e->permanent) {
        Unlink(e);
      }
    }
    e = next;
  }
  return intoRaiser;
}

int FireEventToThread(uint32_t key, int32_t threadId, int32_t n, int pushResult) {
  EventValues values;
  if (!TakeValues(key, n, pushResult, &values)) return 0;
  ScriptThread *raiser = CurrentThread();
  ScriptThread *target = FindThreadById(threadId);
  if (!target) return 0;
  int intoRaiser = 0;
  for (EventEntry *e = g_tail; e; e = e->prev)
    if (e->key == key && Deliver(target, e->handler, values) && target == raiser) intoRaiser = 1;
  return intoRaiser;
}

void InstallEventHooks() { Hooks().events.releaseThreadEvents = ReleaseThreadEvents; }
