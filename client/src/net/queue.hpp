// The unbounded queue between one producing and one consuming thread.
#pragma once

// The queue orders its threads with fences, which ThreadSanitizer does not follow. It tells clang's sanitizer about
// them by itself, but does not notice GCC's.
#if defined(__SANITIZE_THREAD__) && !defined(__has_feature)
#include <sanitizer/tsan_interface.h>
namespace client {
inline int queue_fence;
}
#define AE_NO_TSAN
#define AE_TSAN_ANNOTATE_RELEASE() __tsan_release(&::client::queue_fence)
#define AE_TSAN_ANNOTATE_ACQUIRE() __tsan_acquire(&::client::queue_fence)
#endif

#include <readerwriterqueue/readerwriterqueue.h>

namespace client {

template <class T>
using Queue = moodycamel::ReaderWriterQueue<T>;

}  // namespace client
