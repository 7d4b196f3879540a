"""Overload groups made from a rule instead of a row per overload.

Where a .NET method's overloads are every combination of a few choices (an
options class, an output kind, a source form), the description gives the
choices and the generator writes the rows, in nested order, the first axis
outermost:

    "rule_axes": {
        "output": [{"Output": "outputPath: String"},
                   {"Output": "provider: ICreateStreamProvider"}],
    },
    "method_rules": [
        {"method": "ConvertEPUB",
         "signature": "static ($Source, options: $Options, $Output)",
         "axes": [{"Options": ["XpsSaveOptions", "PdfSaveOptions"]}, "output",
                  {"Source": ["stream: Stream", "sourcePath: String"]}],
         "count": 8,
         "rows": {"005": "(sourcePath: String, options: PdfSaveOptions, outputPath: String)"}},
        {"method": "ConvertMHTML", "like": "ConvertEPUB"},
    ]

An axis is a list of choices, a dict {"Var": [texts]} (one choice per text),
or the name of an axis of "rule_axes"; a list may splice named axes among
its choices. A choice is a dict of variables ("$Var" in the signature and in
other variables' texts) and may hold "when": {"Var": [texts]}, which keeps
the combination only when each variable named has one of the texts. The
rule's "vars" give variables that no choice sets (a choice wins). A
parameter whose text is empty is left out, so "$Output" may stand for
nothing. "count" and "rows" are checks: the number of overloads, and rows
(by overload number) as the type's documentation lists them, compared with
what the rule makes ("-> Result" compared where given). "like" repeats an
earlier rule of the type under another method name.

The overloads follow the type's written "methods", in the rules' order."""

import itertools
import re

RULE_KEYS = {"method", "signature", "vars", "axes", "count", "rows", "like"}
VARIABLE = re.compile(r"\$([A-Za-z_]\w*)")
CONDITION = "when"


def _axis(axis, named, where):
    """An axis as its list of choices."""
    if isinstance(axis, str):
        if axis not in named:
            raise where.error("the axis %r is not in rule_axes" % axis)
        return named[axis]
    if isinstance(axis, dict):
        if len(axis) != 1:
            raise where.error("an axis dict names one variable: {\"Var\": [texts]}")
        (name, texts), = axis.items()
        if not isinstance(texts, list) or not all(isinstance(t, str) for t in texts):
            raise where.error("the axis of %s lists texts" % name)
        return [{name: t} for t in texts]
    if not isinstance(axis, list) or not axis:
        raise where.error("an axis is a list of choices, a dict of one variable or a name")
    choices = []
    for item in axis:
        if isinstance(item, str):
            choices.extend(_axis(item, named, where))
        elif isinstance(item, dict):
            choices.append(item)
        else:
            raise where.error("a choice is a dict of variables")
    for choice in choices:
        for key, value in choice.items():
            if key == CONDITION:
                if not isinstance(value, dict) or not all(
                        isinstance(v, list) and all(isinstance(t, str) for t in v)
                        for v in value.values()):
                    raise where.error("when maps variables to lists of texts")
            elif not isinstance(value, str):
                raise where.error("the variable %s is a text" % key)
    return choices


def named_axes(data, where):
    """The type's "rule_axes", each as its list of choices."""
    if data is None:
        return {}
    if not isinstance(data, dict):
        raise where.error("rule_axes maps names to axes")
    named = {}
    for name, axis in data.items():
        named[name] = _axis(axis, named, where.at("axis " + name))
    return named


def _fill(text, values, where):
    """text with its variables filled in, repeatedly (a variable's text may
    name others)."""
    for _ in range(8):
        if "$" not in text:
            return text

        def one(m):
            if m.group(1) not in values:
                raise where.error("no choice or var gives $%s" % m.group(1))
            return values[m.group(1)]
        text = VARIABLE.sub(one, text)
    raise where.error("the variables name each other in a circle")


def _tidy(text, split):
    """The method text with empty parameters left out."""
    m = re.match(r"^(.*?)\((.*)\)(.*)$", text)
    if not m:
        return text
    params = [p.strip() for p in split(m.group(2))]
    return "%s(%s)%s" % (m.group(1), ", ".join(p for p in params if p), m.group(3))


def expand(rules, named, where_of, split):
    """[(method text, where, rule name)] of every rule, in order; where_of(i)
    is the Where of rule i. split: the comma split of parameter lists."""
    made = {}
    out = []
    if rules is None:
        return out
    if not isinstance(rules, list):
        raise where_of(None).error("method_rules is a list of rules")
    for i, rule in enumerate(rules):
        where = where_of(i)
        if not isinstance(rule, dict) or "method" not in rule:
            raise where.error("a rule is a dict with its 'method'")
        name = rule["method"]
        where = where.at("rule %s" % name)
        unknown = set(rule) - RULE_KEYS
        if unknown:
            raise where.error("a rule gives only %s, not %s"
                              % (", ".join(sorted(RULE_KEYS)), ", ".join(sorted(unknown))))
        if "like" in rule:
            if set(rule) != {"method", "like"}:
                raise where.error("a rule made like another gives only its method")
            if rule["like"] not in made:
                raise where.error("the rule %s is not given before it" % rule["like"])
            base = made[rule["like"]]
        else:
            base = rule
        signature = base.get("signature")
        m = re.match(r"^\s*(static\s+)?(\(.*\))\s*(->\s*\S.*)?$", signature or "")
        if not m:
            raise where.error("the signature is written '[static ](params) [-> Result]'")
        axes = [_axis(a, named, where) for a in base.get("axes", [])]
        if not axes:
            raise where.error("a rule has axes")
        variables = base.get("vars", {})
        if not isinstance(variables, dict) or not all(isinstance(v, str) for v in variables.values()):
            raise where.error("vars maps variables to texts")
        text = "%s%s%s%s" % (m.group(1) or "", name, m.group(2), " " + m.group(3) if m.group(3) else "")
        rows = []
        for combination in itertools.product(*axes):
            values = dict(variables)
            for choice in combination:
                values.update((k, v) for k, v in choice.items() if k != CONDITION)
            if not all(values.get(var) in allowed
                       for choice in combination
                       for var, allowed in choice.get(CONDITION, {}).items()):
                continue
            rows.append(_tidy(_fill(text, values, where), split))
        made[name] = base
        for n, row in enumerate(rows):
            out.append((row, where.at("%s %03d" % (name, n)), base["method"]))
    return out


def check(rule_data, groups, where_of, parse_params):
    """Compares each rule's overloads with its "count" and "rows"."""
    by_name = {g.name: g for g in groups}
    for i, rule in enumerate(rule_data or []):
        base = rule
        if "like" in rule:
            base = next(r for r in rule_data if r.get("method") == rule["like"])
        group = by_name[rule["method"]]
        where = where_of(i).at("rule " + rule["method"])
        count = base.get("count")
        if count is not None and count != len(group.overloads):
            raise where.error("the rule makes %d overloads; %d are listed"
                              % (len(group.overloads), count))
        rows = base.get("rows", {})
        if not isinstance(rows, dict):
            raise where.error("rows maps overload numbers to parameter lists")
        for number, listed in sorted(rows.items()):
            if not re.match(r"^\d{3}$", number) or int(number) >= len(group.overloads):
                raise where.error("the rule has no row %s" % number)
            o = group.overloads[int(number)]
            m = re.match(r"^\s*(\(.*\))\s*(->\s*(\S.*))?$", listed)
            if not m:
                raise where.error("row %s is written '(params) [-> Result]'" % number)
            want = [(p.name, p.kind.text) for p in parse_params(m.group(1), where)]
            have = [(p.name, p.kind.text) for p in o.params]
            if want != have or (m.group(3) and m.group(3).strip() != o.result.text):
                raise where.error("row %s is listed as %s; the rule makes (%s) -> %s" % (
                    number, listed.strip(), ", ".join("%s: %s" % p for p in have), o.result.text))
