/*
 * Checks that RuntimeClassName names an object's dynamic type even through a base reference, drops
 * namespaces and enclosing scopes, keeps template arguments in full, and returns an empty string
 * for null.
 */
#include "platform/ui/RuntimeClass.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

class CGlobalProbeDialog : public QDialog {};

namespace probes {
template <typename T>
class CTemplateProbe : public QWidget {};
} // namespace probes

namespace {

class CLocalProbeDialog : public QDialog {};

TEST(RuntimeClass, NamesTheMostDerivedClassWithoutItsScopes) {
    const CGlobalProbeDialog global;
    const CLocalProbeDialog local;
    const probes::CTemplateProbe<std::pair<int, int>> templated;
    const QWidget& asBase = local;
    EXPECT_EQ(RuntimeClassName(&global), "CGlobalProbeDialog");
    EXPECT_EQ(RuntimeClassName(&asBase), "CLocalProbeDialog");
    EXPECT_EQ(RuntimeClassName(&templated), "CTemplateProbe<std::pair<int, int> >");
    EXPECT_EQ(RuntimeClassName(nullptr), "");
}

} // namespace
