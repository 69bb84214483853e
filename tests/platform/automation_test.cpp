// The stand-in for COM automation: strings, text conversions, the system's
// messages, the registry of servers, object creation and the client helpers.

#include "platform/com/dispatchobject.h"
#include "platform/com/oleerror.h"
#include "platform/com/olevariant.h"
#include "platform/com/serverregistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A dispatch object with one member, counting how many exist.
class CountedObject : public DispatchObject {
public:
    // Shared by the tests of this program: an object one of them leaves behind would upset the
    // counts checked by the next.
    static inline int alive = 0;
    // The one member has the dispatch identifier 7, which the name lookup below expects. A new
    // object starts with one reference, owned by whoever created it.
    CountedObject() : DispatchObject({{L"visible", 7}}) { ++alive; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return S_OK;
    }

private:
    // Private, so that an object can neither live on the stack nor be deleted directly by a test:
    // it ends through Release, when its last reference goes.
    ~CountedObject() override { --alive; }
};

// Release returns the count that remains, so adding a reference and dropping it again reads the
// count without changing it. The object must still be alive.
ULONG referencesOf(IDispatch* object) {
    object->AddRef();
    return object->Release();
}

std::wstring toWide(UINT codePage, const std::string& text) {
    // A first call without a buffer returns the size needed. As the length of the text is given,
    // no terminator is counted, and the string gets exactly the converted characters.
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

} // namespace

TEST(Bstr, KeepsItsLengthAndATerminatingZero) {
    // The length is passed because the zero in the middle would end the text for SysAllocString.
    // Index 3 below is the terminator, which lies beyond the counted length.
    BSTR text = SysAllocStringLen(L"a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[1], L'\0');
    EXPECT_EQ(text[3], L'\0');
    SysFreeString(text);

    BSTR empty = SysAllocString(L"");
    ASSERT_NE(empty, nullptr) << "the empty text is a string, not a null pointer";
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);

    // A null source gives a null string, whose length is 0 and which may be freed like another.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(TextConversion, DecodesUtf8AndReplacesWhatIsNoCharacter) {
    // The byte FF never occurs in UTF-8, and C3 alone is a lead byte without its continuation:
    // both become one U+FFFD. The literal is split after \xFF because the b would otherwise be
    // read as a further hexadecimal digit.
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"5,0", L"5,0"},
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"a\xFF"
         "b",
         L"a\uFFFDb"},
        {"\xC3", L"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toWide(CP_UTF8, c.bytes), c.wide) << c.bytes;
}

TEST(TextConversion, FollowsTheWindowsConventionsForSizes) {
    WCHAR buffer[8];
    // A length of -1 means text that ends at its zero, and the zero is converted too: 3 + 1 = 4.
    // With an explicit length it is not. A result of 0 reports failure, as for an empty input or a
    // buffer of 2 for 3 characters.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4) << "terminator counted";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, buffer, 8), 4);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, buffer, 2), 0) << "buffer too small";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, buffer, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(0, 0, "abc", 3, buffer, 8), 0) << "a code page other than UTF-8";

    char bytes[8];
    BOOL usedDefault = 0;
    // The accented letter takes two bytes and the t one, hence 3.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00C9t", 2, bytes, 8, nullptr, &usedDefault), 3);
    EXPECT_EQ(std::string(bytes, 3), "\xC3\x89t");
    EXPECT_FALSE(usedDefault);
    // D800 is the first half of a surrogate pair and x cannot complete it, so it is written as the
    // default character, and the flag tells the caller that something was lost.
    const WCHAR notACharacter[] = {0xD800, L'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, notACharacter, 2, bytes, 8, nullptr, &usedDefault),
              2);
    EXPECT_EQ(std::string(bytes, 2), "?x");
    EXPECT_TRUE(usedDefault);
}

TEST(SystemDescription, IsTheFrenchTextWithoutItsStopAndLineEnd) {
    // The last code has no text of its own and shows the fallback, which prints the code in
    // hexadecimal.
    const struct {
        HRESULT code;
        const char* text;
    } cases[] = {
        {CO_E_CLASSSTRING, "Chaîne de classe non valide"},
        {REGDB_E_CLASSNOTREG, "Classe non enregistrée"},
        {DISP_E_UNKNOWNNAME, "Nom inconnu"},
        {RPC_E_DISCONNECTED, "L'objet invoqué s'est déconnecté de ses clients"},
        {E_FAIL, "Erreur non spécifiée"},
        {comCode(0x80001234), "Erreur OLE 80001234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemDescription(c.code), c.text);

    // A message that does not fit gives 0, not a shortened text.
    WCHAR small[4];
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(E_FAIL), 0, small, 4, nullptr),
              0u);
}

namespace {

// Called through pfnDeferredFillIn, by which a server can put off composing its description until
// somebody asks for it.
HRESULT STDMETHODCALLTYPE fillLater(EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(L"Décrit plus tard.");
    return S_OK;
}

// The record is taken by value, so whatever a deferred call fills in stays in this copy.
std::string messageOf(HRESULT code, EXCEPINFO info) {
    try {
        throwOleError(code, &info);
    } catch (const OleError& error) {
        return error.what();
    }
    // Reached if nothing was thrown: the comparison in the test then fails with a readable text.
    return "no error";
}

} // namespace

TEST(OleError, PrefersTheServersOwnDescription) {
    EXCEPINFO described{};
    // The stop and the line end are dropped from a server's text just as from the system's.
    described.bstrDescription = SysAllocString(L"Feuille protégée.\r\n");
    described.bstrSource = SysAllocString(L"Serveur");
    described.scode = E_FAIL;
    EXPECT_EQ(messageOf(DISP_E_EXCEPTION, described), "Feuille protégée");

    // Without a description, the text comes from scode and not from DISP_E_EXCEPTION, which would
    // say merely that an exception occurred.
    EXCEPINFO codeOnly{};
    codeOnly.scode = E_INVALIDARG;
    EXPECT_EQ(messageOf(DISP_E_EXCEPTION, codeOnly), "Paramètre incorrect");

    EXCEPINFO deferred{};
    deferred.pfnDeferredFillIn = fillLater;
    EXPECT_EQ(messageOf(DISP_E_EXCEPTION, deferred), "Décrit plus tard");

    // With nothing filled in, the text of the returned code itself is what remains.
    EXPECT_EQ(messageOf(DISP_E_EXCEPTION, EXCEPINFO{}), "Une exception s'est produite");
    EXPECT_EQ(messageOf(DISP_E_UNKNOWNNAME, EXCEPINFO{}), "Nom inconnu");
}

class ComRuntime : public testing::Test {
protected:
    static constexpr CLSID testClsid = {0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

    void SetUp() override {
        com::registerServer(L"Test.Server", {testClsid,
                                             CLSCTX_INPROC_SERVER,
                                             [](REFIID riid, void** object) {
                                                 // The new object's first reference belongs to this
                                                 // function and QueryInterface adds the caller's.
                                                 // Releasing the first leaves the caller with one, or
                                                 // destroys the object if the interface was refused.
                                                 auto* created = new CountedObject;
                                                 const HRESULT hr =
                                                     created->QueryInterface(riid, object);
                                                 created->Release();
                                                 return hr;
                                             },
                                             [this] { return installed; },
                                             {}});
    }
    // The registered functions read this fixture's installed flag, so the registration must not
    // outlive the fixture.
    void TearDown() override { com::unregisterServer(L"Test.Server"); }

    // Asked for at lookup and not at registration, so a test can change it in between.
    bool installed = true;
};

TEST_F(ComRuntime, FindsInstalledServersByIdentifierWithoutRegardToCase) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"test.SERVER", &clsid), S_OK);
    EXPECT_EQ(clsid, testClsid);
    EXPECT_EQ(CLSIDFromProgID(L"Other.Server", &clsid), CO_E_CLASSSTRING);
    installed = false;
    EXPECT_EQ(CLSIDFromProgID(L"Test.Server", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ComRuntime, CreatesObjectsOnlyOnAnInitialisedThreadInAnAllowedContext) {
    IDispatch* object = nullptr;
    const auto create = [&](IUnknown* outer, DWORD context) {
        return CoCreateInstance(testClsid, outer, context, IID_IDispatch,
                                reinterpret_cast<void**>(&object));
    };
    EXPECT_EQ(create(nullptr, CLSCTX_INPROC_SERVER), CO_E_NOTINITIALIZED);

    // A second CoInitialize on the same thread answers S_FALSE but still has to be balanced. One
    // CoUninitialize therefore leaves the thread initialised for the calls below, and the one at
    // the end closes it.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    // The server is registered for the in-process context alone, so a request must include that
    // bit: the local context by itself finds nothing, both together succeed.
    EXPECT_EQ(create(nullptr, CLSCTX_LOCAL_SERVER), REGDB_E_CLASSNOTREG);
    CountedObject* outer = new CountedObject;
    EXPECT_EQ(create(outer, CLSCTX_INPROC_SERVER), CLASS_E_NOAGGREGATION);
    outer->Release();
    ASSERT_EQ(create(nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER), S_OK);
    EXPECT_EQ(referencesOf(object), 1u);
    object->Release();
    EXPECT_EQ(CountedObject::alive, 0);
    CoUninitialize();
    EXPECT_EQ(create(nullptr, CLSCTX_INPROC_SERVER), CO_E_NOTINITIALIZED);
}

TEST(ServerModule, LoadsAServersModuleAtItsFirstUseAndTakesAMissingOneAsNoServer) {
    constexpr CLSID servedClsid = {0x5a5a0001, 0x1234, 0x4321, {1, 1, 2, 3, 5, 8, 13, 21}};
    // The module must both load and belong to an installed program. /dev/null exists but cannot be
    // loaded as a library, and the last case has a good module with the program absent.
    const struct {
        const char* name;
        std::string module;
        bool installed;
        HRESULT lookup;
    } cases[] = {
        {"a module that is there", TEST_SERVER_MODULE, true, S_OK},
        {"a module that is nowhere", "no-such-server.so", true, CO_E_CLASSSTRING},
        {"a module that is no module", "/dev/null", true, CO_E_CLASSSTRING},
        {"a module whose program is not installed", TEST_SERVER_MODULE, false, CO_E_CLASSSTRING},
    };
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool installed = c.installed;
        // The creating function is left empty: the object has to come from the module. The same
        // name and class are used in each round, hence the unregistering at its end.
        com::registerServer(
            L"Module.Server",
            {servedClsid, CLSCTX_INPROC_SERVER, {}, [installed] { return installed; }, c.module});
        CLSID clsid{};
        // The lookup by name already fails for a module that cannot be loaded, before an object is
        // asked for.
        EXPECT_EQ(CLSIDFromProgID(L"Module.Server", &clsid), c.lookup);
        IDispatch* object = nullptr;
        const HRESULT created = CoCreateInstance(servedClsid, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IDispatch, reinterpret_cast<void**>(&object));
        if (SUCCEEDED(c.lookup)) {
            ASSERT_EQ(created, S_OK);
            // GetIDsOfNames takes pointers to writable characters, so the name is held in a string
            // of its own instead of a literal.
            std::wstring name = L"Visible";
            LPOLESTR names[] = {name.data()};
            DISPID id = 0;
            EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
            // The module's object numbers this member 1, where CountedObject has 7.
            EXPECT_EQ(id, 1);
            EXPECT_EQ(object->Release(), 0u);
        } else {
            EXPECT_EQ(created, REGDB_E_CLASSNOTREG);
            EXPECT_EQ(object, nullptr);
        }
        com::unregisterServer(L"Module.Server");
    }
    CoUninitialize();
}

TEST(DispatchObject, LooksUpOneMemberByNameWithoutRegardToCase) {
    auto* object = new CountedObject;
    // Visible2 begins with a known name, which must not count as a match; its identifier is then
    // set to DISPID_UNKNOWN.
    const struct {
        const wchar_t* name;
        HRESULT result;
        DISPID id;
    } cases[] = {{L"visible", S_OK, 7},
                 {L"VISIBLE", S_OK, 7},
                 {L"Visible2", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN}};
    for (const auto& c : cases) {
        std::wstring name = c.name;
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), c.result);
        EXPECT_EQ(id, c.id);
    }
    void* other = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_NULL, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    object->Release();
}

TEST(OleVariant, HoldsExactlyOneReference) {
    // Each object starts with the test's own reference, so one stored in the holder counts 2.
    auto* first = new CountedObject;
    auto* second = new CountedObject;
    {
        OleVariant holder;
        holder = first;
        EXPECT_EQ(referencesOf(first), 2u);
        holder = first;
        EXPECT_EQ(referencesOf(first), 2u) << "storing the same object again";
        holder = second;
        EXPECT_EQ(referencesOf(first), 1u) << "the old reference is released";
        EXPECT_EQ(holder.dispatch(), second);
        // This was the last reference to the first object, which ends here.
        first->Release();
        holder.Clear();
        EXPECT_TRUE(holder.isEmpty());
        // Clearing an empty holder must release nothing: the second object is down to the test's
        // reference and would be destroyed by another release.
        holder.Clear();
        holder = second;
        // The holder is now the sole owner, so one object is alive until the block ends.
        second->Release();
        EXPECT_EQ(CountedObject::alive, 1);
    }
    EXPECT_EQ(CountedObject::alive, 0) << "the holder's end releases its reference";
}
