#pragma once

// The tests of one area are one program (`<area>_tests`). Its first argument
// names the test to run, the one of tst_<what>.cpp ("utf8" for
// tst_utf8.cpp), and the arguments after it are QTest's. A test file ends
// with one of these in place of QTest's own main, and gets the same
// application QTest's would make:
//   VEXA_TEST_MAIN(Class)          a QApplication
//   VEXA_TEST_GUI_MAIN(Class)      a QGuiApplication
//   VEXA_TEST_GUILESS_MAIN(Class)  a QCoreApplication
//   VEXA_TEST_APPLESS_MAIN(Class)  no application
// or with VEXA_TEST_RUN(function) for a run of its own, a function like main.

#include <QtTest>

namespace vexa::test {

using TestRun = int (*)(int argc, char** argv);

// Makes `run` the test named after `sourceFile` (its path, as __FILE__ gives it).
bool registerTest(const char* sourceFile, TestRun run);

// Runs a test class as QTest's main would, inside an application of type App.
template <typename TestClass, typename App>
int runWithApplication(int argc, char** argv)
{
    QTest::Internal::callInitMain<TestClass>();
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

template <typename TestClass>
int runWithoutApplication(int argc, char** argv)
{
    QTest::Internal::callInitMain<TestClass>();
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace vexa::test

#define VEXA_TEST_RUN(function)                                                                                        \
    [[maybe_unused]] static const bool vexaTestRegistered_##function = ::vexa::test::registerTest(__FILE__, function);

#define VEXA_TEST_REGISTER_CLASS(TestClass, run)                                                                       \
    [[maybe_unused]] static const bool vexaTestRegistered_##TestClass = ::vexa::test::registerTest(__FILE__, run);

#define VEXA_TEST_MAIN(TestClass)                                                                                      \
    VEXA_TEST_REGISTER_CLASS(TestClass, (::vexa::test::runWithApplication<TestClass, QApplication>))
#define VEXA_TEST_GUI_MAIN(TestClass)                                                                                  \
    VEXA_TEST_REGISTER_CLASS(TestClass, (::vexa::test::runWithApplication<TestClass, QGuiApplication>))
#define VEXA_TEST_GUILESS_MAIN(TestClass)                                                                              \
    VEXA_TEST_REGISTER_CLASS(TestClass, (::vexa::test::runWithApplication<TestClass, QCoreApplication>))
#define VEXA_TEST_APPLESS_MAIN(TestClass)                                                                              \
    VEXA_TEST_REGISTER_CLASS(TestClass, (::vexa::test::runWithoutApplication<TestClass>))
