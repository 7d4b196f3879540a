// Every message text the runtime raises, in one place.
//
// The texts are the module's own and are kept exactly as users and tests
// see them, misspellings included.
#pragma once

namespace korvex::msg {

// Start-up and module initialisation.
inline constexpr const char kModulePyInit[] =
    "One or more errors occurred while loading the module '%s' (%i)";
inline constexpr const char kModuleInit[] = "Module initialization internal error (%i)";
inline constexpr const char kModuleInit1[] = "Module initialization internal error (%i) <%s>";
inline constexpr const char kModuleInit2[] = "Module initialization internal error (%i) <%s,%s>";
inline constexpr const char kTypeInit1[] = "Type initialization internal error (%i) <%s>";
inline constexpr const char kTypeInit2[] = "Type initialization internal error (%i) <%s,%s>";
inline constexpr const char kDependencyImport[] =
    "Unable to import module dependencies. Cannot import the %s module. The module not found or "
    "errors occurred while initializing it.";
inline constexpr const char kUnableToImportModule[] =
    "Unable to import the specified module %s. The module not found or errors occurred while "
    "initializing it.";
inline constexpr const char kCapsuleImport[] = "can't import capsule '%s'";
inline constexpr const char kUnableToImportType[] =
    "Unable to import the specified type %U from the module %s. The type not found or errors "
    "occurred while initializing it.";
inline constexpr const char kNoNestedType[] = "%s does not contain nested type %U";
inline constexpr const char kEnumTypeInit[] = "enum type '%s' is not initialized";
inline constexpr const char kAttributeMustBe[] = "Attribute must be %.200s object, not '%.200s'";

// Sibling version check.
inline constexpr const char kSiblingNoVersion[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found does "
    "not have 'VERSION' attribute to check version compatibility.";
inline constexpr const char kSiblingTooOld[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found has a "
    "version ('%U') that is lower than the referenced version of that module ('%i.%i.%i.%i').";
inline constexpr const char kSiblingNoThreshold[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found does "
    "not have 'BACKWARD_COMPATIBILITY_THRESHOLD' attribute to check version compatibility.";
inline constexpr const char kSiblingIncompatible[] =
    "Unable to import module dependencies. Cannot import the %s module. The installed version of "
    "the module ('%U') is not compatible with the referenced vesion of the module "
    "('%i.%i.%i.%i'). The installed version of the module is not compatible with the module "
    "versions < '%U'. Update dendend module '%s' to a latest version.";

// Wrappers and the type registry.
inline constexpr const char kNoConstructor[] = "type has no available constructor";
inline constexpr const char kUnknownWrapperType[] = "unknown wrapper type";
inline constexpr const char kObjectAt[] = "<%s object at %p>";

// Validity and the cast built-ins.
inline constexpr const char kReferencedTypeInvalid[] =
    "one or more refereced type is not initialized";
inline constexpr const char kCannotConvert[] = "cannot convert from  '%.100s' to '%.100s'";
inline constexpr const char kReinterpretExpectsObject[] =
    "_reinterpret_obj() expects a .Net Object argument, got a %.100s object";
inline constexpr const char kCastFromExpectsType[] =
    "_cast_from() expects a .Net Type argument, got a %.100s object";
inline constexpr const char kCantBuildValue[] = "can't build %s value from '%s'";

// Descriptors and method objects.
inline constexpr const char kDescrNeedsType[] = "descriptor '%s' needs a type, not '%s', as arg 2";
inline constexpr const char kDescrDoesNotApply[] =
    "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object";
inline constexpr const char kAttributeRepr[] = "<attribute '%s' of '%s' objects>";
inline constexpr const char kMethodRepr[] = "<method '%s' of '%s' objects>";
inline constexpr const char kMethodObjectRepr[] = "<extension method %s of %s object at %p>";
inline constexpr const char kMethodObjectUnboundRepr[] = "<extension method %s of '%s' objects>";
inline constexpr const char kTakesNoArguments[] = "%.200s() takes no arguments (%zd given)";
inline constexpr const char kTakesNoKeywords[] = "%.200s() takes no keyword arguments";
inline constexpr const char kTakesOneArgument[] = "%.200s() takes exactly one argument (%zd given)";
inline constexpr const char kUnboundNeedsSelf[] = "unbound method %.200s() needs a 'self' argument";

// Version objects.
inline constexpr const char kVersionRepr[] = "<%s: %U>";

// Error bridge.
inline constexpr const char kProxyError[] = "Proxy error(%U): %U";
inline constexpr const char kExceptionText[] = "%U: %U";
inline constexpr const char kExceptionTextNoValue[] = "%U:";

// Strings.
inline constexpr const char kUnknownUnicodeEncoding[] = "unknown unicode encoding '%i'";
inline constexpr const char kUnicodeNotReady[] = "unicode object is not ready";
inline constexpr const char kStringTooLong[] = "the string is too long to pass to .NET";

// The module's one function.
inline constexpr const char kPyInstallerHookDirsDoc[] =
    "Function required by PyInstaller. Returns paths to module\n"
    "PyInstaller hooks. Not intended to be called explicitly.\n\n";

}  // namespace korvex::msg
