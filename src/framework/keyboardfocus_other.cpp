#include "framework/keyboardfocus.h"

namespace purgely::detail {

// The window system hands the focus on itself.
void focusWhereNobodyHasIt(QWidget * /*window*/) {}

} // namespace purgely::detail
