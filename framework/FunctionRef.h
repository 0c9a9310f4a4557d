// CFunctionRef: a reference to a callable for the length of one call (a callback parameter).
//
// It owns nothing and cannot be empty, so calling it can never fail; the callable it was made
// from must outlive it.
#pragma once

#include <type_traits>
#include <utility>

template <typename Signature> class CFunctionRef;

template <typename Result, typename... Args> class CFunctionRef<Result(Args...)> {
  public:
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, CFunctionRef>>>
    CFunctionRef(Callable&& callable) // NOLINT: converts implicitly, as a parameter type does
        : m_pCallable(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          m_pfnInvoke([](void* target, Args... args) -> Result {
              return (*static_cast<std::remove_reference_t<Callable>*>(target))(
                  std::forward<Args>(args)...);
          }) {}

    Result operator()(Args... args) const {
        return m_pfnInvoke(m_pCallable, std::forward<Args>(args)...);
    }

  private:
    void* m_pCallable;
    Result (*m_pfnInvoke)(void*, Args...);
};
