#pragma once
// Whether a dialog or page of another module is present in this build: an interface
// not filled in yet carries `static constexpr bool kBuilt = false`, and its callers keep
// the button or menu item that opens it disabled.
template <class T> constexpr bool IsBuilt() {
    if constexpr (requires { T::kBuilt; })
        return T::kBuilt;
    else
        return true;
}
