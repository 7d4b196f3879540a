# korvex.html.dom.mutations
{
    "module": "korvex.html.dom.mutations",
    "namespace": "Korvex.Html.Dom.Mutations",
    "tag": "5199ABB8",
    "types": [
        # An observer of changes to a tree; made only by .NET.
        {"name": "MutationObserver", "kind": "class", "tags": "FEA63203 BEB7B403",
         "base": "DOMObject", "converters": "none",
         "methods": [
             "Observe(target: Node)",
             "Observe(target: Node, options: MutationObserverInit)",
             "Disconnect()",
             "TakeRecords() -> IList<MutationRecord>",
         ]},
        # The options of an observer: a string-keyed dictionary with typed option
        # properties, iterable over .NET's own enumerator.
        {"name": "MutationObserverInit", "kind": "class", "tags": "F497B090 B4E80199",
         "converters": "argument",
         "chain": ["@iterable"], "ifcs": ["@iterable"],
         "ctors": ["()"],
         "methods": [
             "Clear()",
             "ContainsKey(key: String) -> Boolean",
             "Add(key: String, value: Object)",
             "Remove(key: String) -> Boolean",
             "TryGetValue(key: String, value: ref Object) -> Boolean",
             "__iter__ -> @iterable",
         ],
         "props": [
             "ChildList: Boolean rw", "Attributes: Boolean rw", "CharacterData: Boolean rw",
             "Subtree: Boolean rw", "AttributeOldValue: Boolean rw",
             "CharacterDataOldValue: Boolean rw", "AttributeFilter: IList<String> rw",
             "Count: Int32", "IsReadOnly: Boolean", "Keys: ICollection<String>",
             "Values: ICollection<Object>",
         ],
         # Stated as the interop class binds it: each option's getter with its
         # setter, the read-only getters after them.
         "bind": [
             "ctor_000_MutationObserverInit", "call_000_Clear", "call_000_ContainsKey",
             "call_000_Add", "call_000_Remove", "call_000_TryGetValue",
             "get_ChildList", "set_ChildList", "get_Attributes", "set_Attributes",
             "get_CharacterData", "set_CharacterData", "get_Subtree", "set_Subtree",
             "get_AttributeOldValue", "set_AttributeOldValue", "get_CharacterDataOldValue",
             "set_CharacterDataOldValue", "get_AttributeFilter", "set_AttributeFilter",
             "get_Count", "get_IsReadOnly", "get_Keys", "get_Values",
             "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable",
         ]},
        # One recorded change.
        {"name": "MutationRecord", "kind": "class", "tags": "E3DF2337 A3300E19",
         "base": "DOMObject", "converters": "both",
         "props": [
             "Type: String", "Target: Node", "AddedNodes: korvex.html.collections.NodeList",
             "RemovedNodes: korvex.html.collections.NodeList", "PreviousSibling: Node",
             "NextSibling: Node", "AttributeName: String", "AttributeNamespace: String",
             "OldValue: String",
         ]},
    ],
}
