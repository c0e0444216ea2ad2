"""JSON as a person would write it: a list or object that fits on one line stays on one line."""
import json


def dumps(value, indent=2, width=100, _level=0):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent * _level <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent * (_level + 1))
    end = " " * (indent * _level)
    if isinstance(value, list):
        items = [pad + dumps(v, indent, width, _level + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + end + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent, width, _level + 1)
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + end + "}"
