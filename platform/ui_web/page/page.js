// Draws the server's window tree and sends the user's input back. The server sends
// {"type":"windows","changes":[...]} with each changed window's state (or {"id","destroyed"});
// the page sends {"type":"click"|"text"|"choose"|"key"|"scroll"|"spin"|"expand"|"command"|
// "drag"|"paste"|"indicator"|"dblclick"|"context"|"focus"|"dropdown","window":id,...} and the screen
// the windows stand on (its viewport, sendViewport) as {"type":"viewport","width","height"};
// the server also sends {"type":"clipboard","text"} for the browser's clipboard.
"use strict";

const ES_MULTILINE = 0x4, ES_READONLY = 0x800;
const BS_TYPEMASK = 0xf, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3, BS_RADIOBUTTON = 4, BS_3STATE = 5,
  BS_AUTO3STATE = 6, BS_GROUPBOX = 7, BS_AUTORADIOBUTTON = 9, ES_PASSWORD = 0x20, WS_TABSTOP = 0x10000,
  SS_ICON = 0x3, SS_BITMAP = 0xe, SS_TYPEMASK = 0x1f, SS_NOPREFIX = 0x80, WS_SYSMENU = 0x80000, WS_CAPTION = 0xc00000;
const CBS_TYPEMASK = 0x3, CBS_DROPDOWNLIST = 0x3;
const LIST_ROW_HEIGHT = 20;  // as the server counts a list view's rows (control_state.h)
const LIST_DIVIDER_REACH = 3;  // pixels either side of a column divider that grab it
const LIST_TIP_MARGIN = 20;  // a cell's text this close to its width gets a tip
const LIST_TIP_LENGTH = 4095;
const CAPTION_LEAST_SIZE = 8;  // pixels: the smallest font a caption is drawn in to fit
const windows = new Map();   // id -> state
const elements = new Map();  // id -> element
const toolTips = new Map();  // window id -> its tooltip's text
const hoveredCells = new Map();  // list window id -> the cell the pointer last entered
const waitingChildren = new Map();  // window id not drawn yet -> the elements of its children
let socket = null;
let serverFocus = 0;          // the window the server last gave the focus
const sentFocus = [];         // the focus moves the page told the server, not yet seen back

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

// A caption without its mnemonic marks ("&Yes" -> "Yes", "&&" -> "&").
function plain(text) {
  return text.replace(/&(&?)/g, "$1");
}

// The letter a caption's mnemonic mark stands before ("&Name:" -> "n"), or "".
function mnemonic(text) {
  const found = /(?:^|[^&])(?:&&)*&([^&])/.exec(text);
  return found ? found[1].toLowerCase() : "";
}

// Shows a caption in the element with its mnemonic letter underlined.
function showCaption(element, text) {
  const parts = [];
  let run = "";
  let underlined = false;
  for (let i = 0; i < text.length; ++i) {
    if (text[i] !== "&" || i + 1 >= text.length) {
      run += text[i];
    } else if (text[i + 1] === "&") {
      run += "&";
      ++i;
    } else if (!underlined) {
      parts.push(run);
      const letter = document.createElement("u");
      letter.textContent = text[++i];
      parts.push(letter);
      run = "";
      underlined = true;
    } else {
      run += text[++i];
    }
  }
  parts.push(run);
  element.replaceChildren(...parts);
}

// Whether the text drawn in `text` lies within `box`'s rectangle; a box not laid out (hidden)
// holds any text.
function textFits(box, text) {
  const outer = box.getBoundingClientRect();
  if (outer.width === 0 && outer.height === 0) return true;
  const range = document.createRange();
  range.selectNodeContents(text);
  const inner = range.getBoundingClientRect();
  if (inner.width === 0) return true;
  const slack = 0.5;
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
    inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
}

// The rectangles of the dialog templates are made for the dialog font; a caption that the
// browser's font still draws wider is drawn smaller, down to CAPTION_LEAST_SIZE, so that it
// is not cut or spilled over the next control.
function fitCaption(box, text) {
  // A caption already fitted to this rectangle is left as it is (a state sent for another
  // reason costs no layout); one not laid out yet is fitted once it is.
  const key = JSON.stringify([text.textContent, box.style.width, box.style.height]);
  if (box.dataset.fitted === key) return;
  text.style.fontSize = "";
  let size = parseFloat(getComputedStyle(text).fontSize);
  while (!textFits(box, text) && size > CAPTION_LEAST_SIZE) {
    size = Math.max(CAPTION_LEAST_SIZE, size - 0.5);
    text.style.fontSize = size + "px";
  }
  if (box.getBoundingClientRect().width > 0) box.dataset.fitted = key;
}

function buttonKind(state) {
  const type = state.style & BS_TYPEMASK;
  if (type === BS_GROUPBOX) return "group";
  if (type === BS_CHECKBOX || type === BS_AUTOCHECKBOX || type === BS_3STATE || type === BS_AUTO3STATE) return "check";
  if (type === BS_RADIOBUTTON || type === BS_AUTORADIOBUTTON) return "radio";
  return "push";
}

// A new element for the window, by its class; its input goes back to the server.
function create(state) {
  const id = state.id;
  if (!state.parent) {
    const frame = document.createElement("div");
    frame.className = "window";
    frame.innerHTML = '<div class="caption"></div><div class="client"></div>';
    frame.setAttribute("role", "dialog");
    const close = document.createElement("button");
    close.type = "button";
    close.className = "close-box";
    close.textContent = "\u2715";
    close.title = close.ariaLabel = "Close";
    close.addEventListener("click", () => send({ type: "close", window: id }));
    frame.querySelector(".caption").after(close);
    moveByCaption(frame, id);
    return frame;
  }
  switch (state.class) {
    case "Button": {
      const kind = buttonKind(state);
      if (kind === "group") {
        const group = document.createElement("fieldset");
        group.append(document.createElement("legend"));
        return group;
      }
      if (kind === "push") {
        const button = document.createElement("button");
        button.type = "button";
        button.addEventListener("click", () => send({ type: "click", window: id }));
        return button;
      }
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = kind === "check" ? "checkbox" : "radio";
      box.addEventListener("click", (event) => { event.preventDefault(); send({ type: "click", window: id }); });
      label.append(box, document.createElement("span"));
      return label;
    }
    case "Edit":
    case "SysIPAddress32":
    case "SysDateTimePick32": {
      // An IPv4 address control shows its dotted text; what is typed goes to the server, which
      // takes it field by field within their ranges. A date-time picker shows its time in its
      // format, and the server reads what is typed by that format. A multi-line edit shows its
      // lines.
      const multiline = state.class === "Edit" && (state.style & ES_MULTILINE) !== 0;
      const edit = document.createElement(multiline ? "textarea" : "input");
      if (multiline) edit.readOnly = (state.style & ES_READONLY) !== 0;
      else edit.type = state.class === "Edit" && state.style & ES_PASSWORD ? "password" : "text";
      if (state.class === "SysIPAddress32") {
        edit.className = "ipaddress";
        edit.inputMode = "decimal";
      }
      if (state.class === "SysDateTimePick32") edit.className = "datetime";
      edit.addEventListener("change", () => send({ type: "text", window: id, text: edit.value }));
      edit.addEventListener("keydown", (event) => {
        if (event.key === "Enter" && !multiline) send({ type: "text", window: id, text: edit.value });
      });
      return edit;
    }
    case "ListBox":
    case "ComboBox": {
      if (state.class === "ComboBox" && (state.style & CBS_TYPEMASK) !== CBS_DROPDOWNLIST) return createEditableCombo(id);
      const select = document.createElement("select");
      if (state.class === "ListBox") select.size = 2;
      select.addEventListener("change", () => send({ type: "choose", window: id, index: select.selectedIndex }));
      // A combo box's owner may fill its list as it opens.
      if (state.class === "ComboBox") select.addEventListener("mousedown", () => send({ type: "dropdown", window: id }));
      return select;
    }
    case "SysTabControl32": {
      const tabs = document.createElement("div");
      tabs.className = "tabs";
      tabs.append(document.createElement("div"));
      tabs.firstChild.setAttribute("role", "tablist");
      // The scroll arrows a tab strip shows when its tabs do not fit: each moves the strip by
      // one tab.
      const arrows = document.createElement("div");
      arrows.className = "tab-arrows";
      arrows.hidden = true;
      for (const [text, step, label] of [["\u25c0", -1, "Previous tabs"], ["\u25b6", 1, "Next tabs"]]) {
        const arrow = document.createElement("button");
        arrow.type = "button";
        arrow.tabIndex = -1;
        arrow.textContent = text;
        arrow.setAttribute("aria-label", label);
        arrow.addEventListener("click", () => scrollTabs(tabs, step));
        arrows.append(arrow);
      }
      tabs.append(arrows);
      return tabs;
    }
    case "msctls_updown32": {
      const spin = document.createElement("div");
      spin.className = "updown";
      for (const [text, steps, label] of [["\u25b2", 1, "Up"], ["\u25bc", -1, "Down"]]) {
        const arrow = document.createElement("button");
        arrow.type = "button";
        arrow.textContent = text;
        arrow.tabIndex = -1;
        arrow.setAttribute("aria-label", label);
        arrow.addEventListener("click", () => send({ type: "spin", window: id, steps }));
        spin.append(arrow);
      }
      return spin;
    }
    case "SysListView32": return createListView(id);
    case "SysTreeView32": {
      const tree = document.createElement("div");
      tree.className = "tree";
      tree.setAttribute("role", "tree");
      tree.tabIndex = 0;
      return tree;
    }
    case "msctls_statusbar32": {
      const bar = document.createElement("div");
      bar.className = "statusbar";
      return bar;
    }
    case "ToolbarWindow32": {
      const bar = document.createElement("div");
      bar.className = "toolbar";
      bar.setAttribute("role", "toolbar");
      return bar;
    }
    case "Static": {
      const text = document.createElement("div");
      text.className = "static";
      return text;
    }
    default: {
      // A window with windows of its own: a property page, a view.
      const container = document.createElement("div");
      container.className = "container";
      return container;
    }
  }
}

// A top-level window follows its caption while it is dragged; where it is let go goes to the
// server, which moves the window there.
function moveByCaption(frame, id) {
  const caption = frame.querySelector(".caption");
  caption.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || frame.inert) return;
    event.preventDefault();
    const start = { x: event.clientX, y: event.clientY, left: frame.offsetLeft, top: frame.offsetTop };
    const follow = (move) => {
      frame.style.left = Math.max(0, start.left + move.clientX - start.x) + "px";
      frame.style.top = Math.max(0, start.top + move.clientY - start.y) + "px";
    };
    const drop = () => {
      document.removeEventListener("mousemove", follow);
      document.removeEventListener("mouseup", drop);
      if (frame.offsetLeft !== start.left || frame.offsetTop !== start.top) {
        send({ type: "move", window: id, x: frame.offsetLeft, y: frame.offsetTop });
      }
    };
    document.addEventListener("mousemove", follow);
    document.addEventListener("mouseup", drop);
  });
}

// A list view of virtual rows: a scrolled body as tall as all its rows, of which only those
// the server sent (from its top row on) are drawn; scrolling tells the server the new top row.
function createListView(id) {
  const list = document.createElement("div");
  list.className = "listview";
  list.innerHTML = '<div class="header"></div><div class="body" tabindex="0" role="grid">' +
    '<div class="spacer"></div><div class="rows"></div></div>';
  const body = list.querySelector(".body");
  let pending = false;
  body.addEventListener("scroll", () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      const top = Math.floor(body.scrollTop / LIST_ROW_HEIGHT);
      if (top !== windows.get(id)?.top) send({ type: "scroll", window: id, index: top });
    });
  });
  body.addEventListener("keydown", (event) => {
    const state = windows.get(id);
    if (!state || (event.key !== "ArrowDown" && event.key !== "ArrowUp")) return;
    event.preventDefault();
    const current = state.selected.length ? state.selected[0] : state.top - 1;
    const next = Math.max(0, Math.min(state.count - 1, current + (event.key === "ArrowDown" ? 1 : -1)));
    send({ type: "choose", window: id, index: next });
    const visible = Math.floor(body.clientHeight / LIST_ROW_HEIGHT);
    if (next < state.top || next >= state.top + visible) body.scrollTop = Math.max(0, next - visible + 1) * LIST_ROW_HEIGHT;
  });
  addColumnSizing(list);
  // A cell whose text does not fit (up to LIST_TIP_MARGIN pixels of room left) shows its
  // whole text as its tip.
  // The server hears where the pointer is in the cell, so that a list with tips of its own
  // shows the cell's tip (applyToolTips), which then stands in place of the page's.
  body.addEventListener("mouseover", (event) => {
    const cell = event.target.closest(".row > div");
    if (!cell) return;
    if (cell.dataset.tip !== "server") {
      const text = document.createRange();
      text.selectNodeContents(cell);
      if (text.getBoundingClientRect().width < cell.offsetWidth - LIST_TIP_MARGIN) cell.removeAttribute("title");
      else cell.title = cell.textContent.slice(0, LIST_TIP_LENGTH);
    }
    const state = windows.get(id);
    if (!state) return;
    const row = cell.parentElement;
    const box = row.getBoundingClientRect();
    const within = Math.max(0, Math.min(LIST_ROW_HEIGHT - 1, Math.round(event.clientY - box.top)));
    hoveredCells.set(id, cell);
    send({
      type: "hover",
      window: id,
      x: Math.max(0, Math.round(event.clientX - box.left)),
      y: (Number(row.dataset.row) - state.top + 1) * LIST_ROW_HEIGHT + within,
    });
  });
  return list;
}

// The header's column dividers: the pointer shows where one can be dragged, and while it is
// the column follows it; where it is let go reaches the server as a drag over the header.
function addColumnSizing(list) {
  const header = list.querySelector(".header");
  const dividerAt = (x) => {
    const cells = [...header.children];
    const left = header.getBoundingClientRect().left + header.clientLeft;
    let right = 0;
    let found = -1;
    cells.forEach((cell, index) => {
      right += cell.offsetWidth;
      if (Math.abs(x - left - right) <= LIST_DIVIDER_REACH) found = index;
    });
    return found;
  };
  header.addEventListener("mousemove", (event) => {
    if (event.buttons === 0) header.style.cursor = dividerAt(event.clientX) >= 0 ? "col-resize" : "";
  });
  header.addEventListener("mousedown", (event) => {
    const column = dividerAt(event.clientX);
    if (event.button !== 0 || column < 0) return;
    const cell = header.children[column];
    const start = { x: event.clientX, width: cell.offsetWidth };
    const follow = (move) => {
      const width = Math.max(0, start.width + move.clientX - start.x) + "px";
      cell.style.width = width;
      for (const row of list.querySelectorAll(".row")) {
        if (row.children[column]) row.children[column].style.width = width;
      }
    };
    const drop = (up) => {
      document.removeEventListener("mousemove", follow);
      document.removeEventListener("mouseup", drop);
      // A move too short to be a drag leaves the column as it was.
      if (Math.hypot(up.clientX - start.x, up.clientY - start.y) < 5) follow({ clientX: start.x });
    };
    document.addEventListener("mousemove", follow);
    document.addEventListener("mouseup", drop);
  });
}

// Whether the element already shows these parts of the state: a state sent for another
// reason (the focus, the place) leaves its rows alone, so that a click that began on a row
// ends on the same row.
function alreadyShown(element, parts) {
  const key = JSON.stringify(parts);
  if (element.dataset.shown === key) return true;
  element.dataset.shown = key;
  return false;
}

function updateListView(element, state) {
  if (alreadyShown(element, [state.columns, state.rows, state.top, state.count, state.selected, state.rect,
    state.pictures])) return;
  const header = element.querySelector(".header");
  header.replaceChildren(...state.columns.map((column) => {
    const cell = document.createElement("div");
    cell.textContent = column.text;
    cell.style.width = column.width + "px";
    return cell;
  }));
  const body = element.querySelector(".body");
  element.querySelector(".spacer").style.height = state.count * LIST_ROW_HEIGHT + "px";
  // A top row the server moved (a list that follows its newest row) scrolls the body there;
  // the page's own scrolling comes back as the row it already shows.
  if (String(state.top) !== element.dataset.top) {
    element.dataset.top = state.top;
    if (Math.floor(body.scrollTop / LIST_ROW_HEIGHT) !== state.top) body.scrollTop = state.top * LIST_ROW_HEIGHT;
  }
  const rows = element.querySelector(".rows");
  rows.style.top = state.top * LIST_ROW_HEIGHT + "px";
  const widths = state.columns.length ? state.columns.map((column) => column.width) : [body.clientWidth];
  rows.replaceChildren(...state.rows.map((cells, offset) => {
    const index = state.top + offset;
    const row = document.createElement("div");
    row.className = "row";
    row.setAttribute("role", "row");
    row.dataset.row = index;
    if (state.selected.includes(index)) row.classList.add("selected");
    cells.forEach((text, column) => {
      const cell = document.createElement("div");
      cell.textContent = text;
      cell.style.width = (widths[column] ?? 80) + "px";
      // The row's image beside its first cell's text.
      if (column === 0 && state.pictures?.[offset]) cell.prepend(pictureElement(state.pictures[offset]));
      row.append(cell);
    });
    addItemInput(row, state.id, index);
    return row;
  }));
}

// A row or item of a list or tree view: a click chooses it, a double click and a right click
// (its context menu) go to the server as such.
function addItemInput(row, id, index) {
  row.addEventListener("click", (event) => {
    // The keys held go along: a tree may select several items with them.
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0);
    send(modifiers ? { type: "choose", window: id, index, modifiers } : { type: "choose", window: id, index });
  });
  row.addEventListener("dblclick", () => send({ type: "dblclick", window: id, index }));
  row.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    event.stopPropagation();
    send({ type: "context", window: id, index });
  });
}

function updateTreeView(element, state) {
  if (alreadyShown(element, state.items)) return;
  element.replaceChildren(...state.items.map((item, index) => {
    const row = document.createElement("div");
    row.className = "item";
    row.setAttribute("role", "treeitem");
    row.style.paddingLeft = item.level * 16 + "px";
    row.classList.toggle("selected", item.selected);
    row.classList.toggle("bold", Boolean(item.bold));
    if (item.children) row.setAttribute("aria-expanded", item.expanded);
    const button = document.createElement("span");
    button.className = "expander";
    button.textContent = item.children ? (item.expanded ? "\u25be" : "\u25b8") : "";
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      send({ type: "expand", window: state.id, index });
    });
    const text = document.createElement("span");
    text.textContent = item.text;
    row.append(button, ...(item.picture ? [pictureElement(item.picture)] : []), text);
    addItemInput(row, state.id, index);
    return row;
  }));
}

// A combo box with an edit (drop-down or simple) drawn as a combobox: the server's edit child
// (placed in the box as the combobox's text field) and a button that opens the list of its
// items below it. From the edit, Down (or Alt+Down) opens the list and the arrows move
// through it, Enter chooses and Escape closes; a click on an item chooses it.
function createEditableCombo(id) {
  const box = document.createElement("div");
  box.className = "combobox";
  const open = document.createElement("button");
  open.type = "button";
  open.tabIndex = -1;
  open.className = "combo-open";
  open.textContent = "\u25be";
  open.ariaLabel = "Open the list";
  const list = document.createElement("ul");
  list.className = "combo-list";
  list.id = `combo-list-${id}`;
  list.setAttribute("role", "listbox");
  list.hidden = true;
  box.append(open, list);
  open.addEventListener("click", () => {
    if (list.hidden) openComboList(box, id);
    else list.hidden = true;
    showComboOpen(box);
    comboEdit(box)?.focus();
  });
  // A press on an item keeps the focus in the edit.
  list.addEventListener("mousedown", (event) => event.preventDefault());
  list.addEventListener("click", (event) => {
    const item = event.target.closest("[role=option]");
    if (item) chooseComboItem(box, id, Number(item.dataset.index));
  });
  box.addEventListener("keydown", (event) => {
    if (event.target !== comboEdit(box)) return;
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (step && list.hidden) {
      openComboList(box, id);
    } else if (step) {
      const at = markedComboItem(list);
      markComboItem(box, Math.max(0, Math.min(list.children.length - 1, at < 0 ? 0 : at + step)));
    } else if (event.key === "Enter" && !list.hidden) {
      if (markedComboItem(list) >= 0) chooseComboItem(box, id, markedComboItem(list));
      else list.hidden = true;
    } else if (event.key === "Escape" && !list.hidden) {
      list.hidden = true;
    } else {
      return;
    }
    // The key was the list's: not the dialog's default or cancel button, nor an accelerator.
    event.preventDefault();
    event.stopPropagation();
    showComboOpen(box);
  });
  box.addEventListener("focusout", (event) => {
    if (!box.contains(event.relatedTarget)) list.hidden = true;
    showComboOpen(box);
  });
  return box;
}

function comboEdit(box) {
  return box.querySelector(":scope > input");
}

// The place of the item the keyboard marked in the list, or -1.
function markedComboItem(list) {
  return [...list.children].findIndex((item) => item.getAttribute("aria-selected") === "true");
}

// The list opens on the server's items (its owner may fill them as it opens), the current one
// marked.
function openComboList(box, id) {
  send({ type: "dropdown", window: id });
  const list = box.querySelector(":scope > .combo-list");
  list.hidden = false;
  markComboItem(box, windows.get(id)?.selection ?? -1);
  showComboOpen(box);
}

function markComboItem(box, index) {
  const items = [...box.querySelector(":scope > .combo-list").children];
  items.forEach((item, at) => item.setAttribute("aria-selected", at === index));
  const edit = comboEdit(box);
  if (items[index]) {
    items[index].scrollIntoView({ block: "nearest" });
    edit?.setAttribute("aria-activedescendant", items[index].id);
  } else {
    edit?.removeAttribute("aria-activedescendant");
  }
}

// The item chosen: the server puts its text into the edit, which the page shows at once.
function chooseComboItem(box, id, index) {
  const list = box.querySelector(":scope > .combo-list");
  const edit = comboEdit(box);
  if (edit && list.children[index]) edit.value = list.children[index].textContent;
  list.hidden = true;
  showComboOpen(box);
  send({ type: "choose", window: id, index });
}

// The edit is the combobox field of the list: its role and whether the list is open.
function showComboOpen(box) {
  const edit = comboEdit(box);
  const list = box.querySelector(":scope > .combo-list");
  if (!edit) return;
  edit.setAttribute("role", "combobox");
  edit.setAttribute("aria-controls", list.id);
  edit.setAttribute("aria-expanded", !list.hidden);
  if (list.hidden) edit.removeAttribute("aria-activedescendant");
}

function updateEditableCombo(element, state) {
  showComboOpen(element);
  const list = element.querySelector(":scope > .combo-list");
  if (alreadyShown(list, [state.items, state.selection])) return;
  list.replaceChildren(...(state.items || []).map((text, index) => {
    const item = document.createElement("li");
    item.setAttribute("role", "option");
    item.id = `${list.id}-${index}`;
    item.dataset.index = index;
    item.textContent = text;
    return item;
  }));
  if (!list.hidden) markComboItem(element, state.selection);
}

function updateTabs(element, state) {
  if (alreadyShown(element, [state.items, state.selection])) return;
  const hadFocus = element.contains(document.activeElement);
  const list = element.firstChild;
  list.replaceChildren(...state.items.map((text, index) => {
    const tab = document.createElement("button");
    tab.type = "button";
    tab.setAttribute("role", "tab");
    tab.setAttribute("aria-selected", index === state.selection);
    tab.tabIndex = index === state.selection ? 0 : -1;
    showCaption(tab, text);
    tab.addEventListener("click", () => send({ type: "choose", window: state.id, index }));
    tab.addEventListener("keydown", (event) => {
      const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
      if (!step) return;
      event.preventDefault();
      send({ type: "choose", window: state.id, index: (state.selection + step + state.items.length) % state.items.length });
    });
    return tab;
  }));
  if (hadFocus) list.querySelector("[aria-selected=true]")?.focus();
  const arrows = element.querySelector(":scope > .tab-arrows");
  arrows.hidden = list.scrollWidth <= list.clientWidth;
  // The strip leaves room for its arrows, and shows the selected tab.
  list.style.marginRight = arrows.hidden ? "" : arrows.offsetWidth + "px";
  const selected = list.querySelector("[aria-selected=true]");
  if (selected && (selected.offsetLeft < list.scrollLeft ||
      selected.offsetLeft + selected.offsetWidth > list.scrollLeft + list.clientWidth)) {
    list.scrollLeft = selected.offsetLeft;
  }
}

// Moves a tab strip by one tab: the first tab shown becomes the one before or after it.
function scrollTabs(element, step) {
  const list = element.firstChild;
  const tabs = [...list.children];
  const first = tabs.findIndex((tab) => tab.offsetLeft + 1 >= list.scrollLeft);
  const next = tabs[Math.max(0, Math.min(tabs.length - 1, (first < 0 ? 0 : first) + step))];
  if (next) list.scrollLeft = next.offsetLeft;
}

function updateStatusBar(element, state) {
  let left = 0;
  element.replaceChildren(...state.parts.map((part) => {
    const cell = document.createElement("div");
    cell.textContent = part.text;
    cell.style.left = left + "px";
    if (part.right >= 0) cell.style.width = part.right - left + "px";
    else cell.style.right = "0";
    left = part.right;
    return cell;
  }));
}

// The pictures the server has named, each loaded once.
const pictures = new Map();

function pictureImage(address) {
  let image = pictures.get(address);
  if (!image) {
    image = new Image();
    image.src = address;
    pictures.set(address, image);
  }
  return image;
}

// The part of a picture that the state names: {"address","left","width","height"}.
function pictureElement(picture) {
  const image = document.createElement("span");
  image.className = "picture-image";
  Object.assign(image.style, {
    width: picture.width + "px",
    height: picture.height + "px",
    backgroundImage: `url("${picture.address}")`,
    backgroundPosition: `${-picture.left}px 0`,
  });
  return image;
}

// A picture static shows its bitmap or icon whole and no text; nothing where it has no
// picture or the server has none of it.
function updatePictureStatic(element, picture) {
  element.classList.add("picture");
  if (typeof picture !== "object") {
    element.replaceChildren();
    return;
  }
  let image = element.querySelector(":scope > img");
  if (!image) {
    image = document.createElement("img");
    image.alt = "";
    element.replaceChildren(image);
  }
  if (image.getAttribute("src") !== picture.address) image.src = picture.address;
  image.width = picture.width;
  image.height = picture.height;
}

function updateToolBar(element, state) {
  element.replaceChildren(...state.buttons.map((button, index) => {
    if (button.separator) {
      const gap = document.createElement("span");
      gap.className = "separator";
      return gap;
    }
    const press = document.createElement("button");
    press.type = "button";
    // The button shows its image; its tip names it.
    if (button.picture) press.append(pictureElement(button.picture));
    if (button.tip) {
      press.title = button.tip;
      press.ariaLabel = button.tip;
    }
    press.dataset.command = button.command;
    press.disabled = !button.enabled;
    press.setAttribute("aria-pressed", button.checked);
    press.addEventListener("click", () => send({ type: "choose", window: state.id, index }));
    return press;
  }));
}

const DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_SINGLELINE = 0x20, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5;

function strokeWith(g, pen) {
  if (!pen || pen.style === PS_NULL) return;
  g.strokeStyle = pen.colour;
  g.lineWidth = Math.max(1, pen.width);
  g.setLineDash(pen.style === PS_DASH ? [6, 3] : pen.style === PS_DOT ? [1, 2] : []);
  g.stroke();
}

function pathOf(g, points, close) {
  g.beginPath();
  points.forEach(([x, y], i) => (i ? g.lineTo(x, y) : g.moveTo(x, y)));
  if (close) g.closePath();
}

function drawText(g, record) {
  const [left, top, right, bottom] = record.rect;
  const font = record.font;
  g.font = `${font.italic ? "italic " : ""}${font.weight || 400} ${Math.abs(font.height) || 13}px ` +
    `${font.face ? JSON.stringify(font.face) + ", " : ""}sans-serif`;
  if (record.opaque) {
    g.fillStyle = record.back;
    g.fillRect(left, top, right - left, bottom - top);
  }
  g.fillStyle = record.colour;
  g.textAlign = record.format & DT_CENTER ? "center" : record.format & DT_RIGHT ? "right" : "left";
  const x = record.format & DT_CENTER ? (left + right) / 2 : record.format & DT_RIGHT ? right : left;
  const middle = (record.format & (DT_VCENTER | DT_SINGLELINE)) === (DT_VCENTER | DT_SINGLELINE);
  g.textBaseline = middle ? "middle" : "top";
  const lineHeight = Math.abs(font.height) || 16;
  record.text.split("\n").forEach((line, i) => g.fillText(line, x, (middle ? (top + bottom) / 2 : top) + i * lineHeight));
}

// Replays a self-painting window's drawing on a canvas under its children.
function drawOn(element, state) {
  if (element.tagName !== "DIV") return;
  const host = element.querySelector(":scope > .client") ?? element;
  let canvas = host.querySelector(":scope > canvas.drawing");
  if (!state.drawing) {
    canvas?.remove();
    return;
  }
  if (!canvas) {
    canvas = document.createElement("canvas");
    canvas.className = "drawing";
    host.prepend(canvas);
  }
  canvas.width = state.rect[2];
  canvas.height = state.rect[3];
  const g = canvas.getContext("2d");
  for (const record of state.drawing) {
    const [left, top, right, bottom] = record.rect;
    g.save();
    if (record.clip) {
      const [cl, ct, cr, cb] = record.clip;
      g.beginPath();
      g.rect(cl, ct, cr - cl, cb - ct);
      g.clip();
    }
    switch (record.kind) {
      case "text": drawText(g, record); break;
      case "fillRect":
        g.fillStyle = record.colour;
        g.fillRect(left, top, right - left, bottom - top);
        break;
      case "frameRect":
      case "focusRect":
        g.strokeStyle = record.kind === "focusRect" ? "#000" : record.colour;
        g.setLineDash(record.kind === "focusRect" ? [1, 1] : []);
        g.lineWidth = 1;
        g.strokeRect(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
        break;
      case "rectangle":
      case "ellipse":
        g.beginPath();
        if (record.kind === "rectangle") g.rect(left, top, right - left, bottom - top);
        else g.ellipse((left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2, 0, 0, 2 * Math.PI);
        g.fillStyle = record.colour;
        g.fill();
        strokeWith(g, record.pen);
        break;
      case "line":
        pathOf(g, [[left, top], [right, bottom]], false);
        strokeWith(g, record.pen);
        break;
      case "polygon":
        pathOf(g, record.points, true);
        g.fillStyle = record.colour;
        g.fill();
        strokeWith(g, record.pen);
        break;
      case "polyline":
        pathOf(g, record.points, false);
        strokeWith(g, record.pen);
        break;
      case "bitmap": {
        const image = record.picture && pictureImage(record.picture);
        if (image?.complete && image.naturalWidth) {
          g.drawImage(image, left, top);
        } else {
          // Its place is shown until the picture has come (then the window is drawn again),
          // or for good where the server has no picture of it.
          if (image && !image.complete) image.addEventListener("load", () => drawOn(element, state), { once: true });
          g.strokeStyle = "#999";
          g.strokeRect(left + 0.5, top + 0.5, Math.max(right - left, 16) - 1, Math.max(bottom - top, 16) - 1);
        }
        break;
      }
    }
    g.restore();
  }
}

// A menu's items as a list; a command is sent when chosen, a popup opens its list below it.
function menuList(items, id) {
  const list = document.createElement("ul");
  list.className = "menu";
  list.setAttribute("role", "menu");
  for (const item of items) {
    const entry = document.createElement("li");
    if (item.separator) {
      entry.className = "separator";
      entry.setAttribute("role", "separator");
      list.append(entry);
      continue;
    }
    const choose = document.createElement("button");
    choose.type = "button";
    choose.setAttribute("role", "menuitem");
    const [caption, keys] = item.text.split("\t");
    showCaption(choose, caption);
    if (keys) {
      const shortcut = document.createElement("span");
      shortcut.className = "shortcut";
      shortcut.textContent = keys;
      choose.append(shortcut);
    }
    entry.append(choose);
    if (item.items) {
      const popup = menuList(item.items, id);
      popup.hidden = true;
      entry.append(popup);
      choose.setAttribute("aria-haspopup", "true");
      choose.addEventListener("click", () => { popup.hidden = !popup.hidden; });
    } else {
      choose.disabled = item.grey;
      choose.dataset.command = item.command;
      if (item.tip) choose.title = item.tip;
      if (item.checked) choose.setAttribute("aria-checked", "true");
      choose.addEventListener("click", () => {
        closeMenus();
        send({ type: "command", window: id, command: item.command });
      });
    }
    list.append(entry);
  }
  return list;
}

function closeMenus() {
  for (const open of document.querySelectorAll(".menubar .menu:not([hidden])")) open.hidden = true;
}

function updateMenuBar(frame, state) {
  let bar = frame.querySelector(":scope > .menubar");
  if (!state.menu) {
    bar?.remove();
    return;
  }
  if (!bar) {
    bar = document.createElement("div");
    bar.className = "menubar";
    bar.setAttribute("role", "menubar");
    frame.querySelector(".caption").after(bar);
  }
  // The same menus with other states (the server updates them as their commands change) are
  // updated in place: an open menu stays open under the user's pointer.
  const shape = JSON.stringify(state.menu, (key, value) => (key === "grey" || key === "checked" ? undefined : value));
  if (bar.dataset.shape === shape) {
    showMenuStates(bar, state.menu);
    return;
  }
  bar.dataset.shape = shape;
  bar.replaceChildren(...state.menu.filter((item) => !item.separator).map((item) => {
    const top = document.createElement("div");
    top.className = "top";
    const open = document.createElement("button");
    open.type = "button";
    showCaption(open, item.text);
    open.dataset.mnemonic = mnemonic(item.text);
    top.append(open);
    if (item.items) {
      const list = menuList(item.items, state.id);
      list.hidden = true;
      top.append(list);
      open.addEventListener("click", () => {
        const wasHidden = list.hidden;
        closeMenus();
        list.hidden = !wasHidden;
      });
    } else {
      open.disabled = item.grey;
      open.dataset.command = item.command;
      open.addEventListener("click", () => send({ type: "command", window: state.id, command: item.command }));
    }
    return top;
  }));
}

function showMenuStates(bar, menu) {
  const states = new Map();
  const collect = (items) => items.forEach((item) => (item.items ? collect(item.items) : states.set(String(item.command), item)));
  collect(menu);
  for (const button of bar.querySelectorAll("button[data-command]")) {
    const item = states.get(button.dataset.command);
    if (!item) continue;
    button.disabled = item.grey;
    if (item.checked) button.setAttribute("aria-checked", "true");
    else button.removeAttribute("aria-checked");
  }
}

// The tab is titled as the main window (the first top-level window with a menu bar); while
// that window's caption carries the modified mark ("Server - [project *]") the browser asks
// before the tab is closed or reloaded, which would leave the changes unsaved.
let mainWindow = 0;
function followMainWindow(state) {
  if (!windows.has(mainWindow) && state.menu) mainWindow = state.id;
  if (state.id === mainWindow && document.title !== state.text) document.title = state.text;
}
window.addEventListener("beforeunload", (event) => {
  if (/ \*\]$/.test(windows.get(mainWindow)?.text ?? "")) event.preventDefault();
});

// Brings the element up to the window's state.
function update(element, state) {
  const [x, y, width, height] = state.rect;
  if (!state.parent) {
    followMainWindow(state);
    element.style.left = x + "px";
    element.style.top = y + "px";
    element.querySelector(".client").style.width = width + "px";
    element.querySelector(".client").style.height = height + "px";
    element.querySelector(".caption").textContent = state.text;
    element.querySelector(":scope > .close-box").hidden = !(state.style & WS_SYSMENU) || !(state.style & WS_CAPTION);
    element.hidden = !state.visible;
    element.classList.toggle("popup-menu", state.class === "#32768");
    // A window disabled by a modal dialog or message box over it takes no input.
    element.inert = !state.enabled;
    element.classList.toggle("disabled", !state.enabled);
    updateMenuBar(element, state);
    drawOn(element, state);
    return;
  }
  element.classList.add("control");
  element.classList.toggle("hidden", !state.visible);
  Object.assign(element.style, { left: x + "px", top: y + "px", width: width + "px", height: height + "px" });
  element.dataset.controlId = state.controlId;
  const input = element.matches("label") ? element.querySelector("input") : element;
  if ("disabled" in input) input.disabled = !state.enabled;
  if (!(state.style & WS_TABSTOP) && input.tabIndex === 0 && state.class !== "Button") input.tabIndex = -1;
  switch (element.tagName) {
    case "BUTTON":
      // A button that shows a picture keeps its caption as its name and tip, not as its face.
      element.classList.toggle("picture", Boolean(state.picture));
      if (state.picture) {
        element.replaceChildren(...(typeof state.picture === "object" ? [pictureElement(state.picture)] : []));
        element.classList.toggle("drawn", typeof state.picture === "object");
        element.ariaLabel = plain(state.text);
        if (!element.title) element.title = plain(state.text);
        break;
      }
      showCaption(element, state.text);
      fitCaption(element, element);
      break;
    case "FIELDSET":
      showCaption(element.firstChild, state.text);
      fitCaption(element, element.firstChild);
      break;
    case "LABEL":
      showCaption(element.lastChild, state.text);
      fitCaption(element, element.lastChild);
      input.checked = state.check === 1;
      input.indeterminate = state.check === 2;
      break;
    case "TEXTAREA":
    case "INPUT":
      if (document.activeElement !== element) element.value = state.text;
      if (element.parentElement?.classList.contains("combobox")) showComboOpen(element.parentElement);
      break;
    case "SELECT":
      element.replaceChildren(...(state.items || []).map((text) => new Option(text)));
      element.selectedIndex = state.selection;
      break;
    default:
      switch (state.class) {
        case "SysTabControl32": updateTabs(element, state); break;
        case "ComboBox": updateEditableCombo(element, state); break;
        case "SysListView32": updateListView(element, state); break;
        case "SysTreeView32": updateTreeView(element, state); break;
        case "msctls_statusbar32": updateStatusBar(element, state); break;
        case "ToolbarWindow32": updateToolBar(element, state); break;
        case "Static":
          if ([SS_ICON, SS_BITMAP].includes(state.style & SS_TYPEMASK)) {
            updatePictureStatic(element, state.picture);
            break;
          }
          if (state.style & SS_NOPREFIX) element.textContent = state.text;
          else showCaption(element, state.text);
          fitCaption(element, element);
          break;
      }
  }
  drawOn(element, state);
  // The page follows the server's focus only when the server moves it: the server's answer
  // to a move of the page's own (a Tab, a click), or a state sent while such a move is on
  // its way, does not pull the focus back.
  if (!state.focus) {
    if (serverFocus === state.id) serverFocus = 0;
  } else if (serverFocus !== state.id) {
    serverFocus = state.id;
    const own = sentFocus.indexOf(state.id);
    if (own >= 0) {
      sentFocus.splice(0, own + 1);
    } else {
      const target = element.querySelector(":scope > .body, [role=tab][aria-selected=true]") ?? input;
      if (document.activeElement !== target) target.focus();
    }
  }
}

// A tooltip window's tools become the titles of the windows they stand for.
// The tip shown for part of a window (a list's cell under the pointer) becomes the title of
// that cell.
function applyToolTips(state) {
  for (const tool of state.tools) {
    toolTips.set(tool.window, tool.text);
    elements.get(tool.window)?.setAttribute("title", tool.text);
  }
  const cell = state.shown ? hoveredCells.get(state.shown.window) : null;
  if (cell?.isConnected) {
    cell.title = state.shown.text;
    cell.dataset.tip = "server";
  }
}

// The status indicators of a window (the server's notification-area icons) stand in the
// page's indicator strip: each shows its tip; a click and a right click go back to the window.
function applyIndicators(id, indicators) {
  const strip = document.getElementById("indicators");
  strip.querySelectorAll(`[data-owner="${id}"]`).forEach((old) => old.remove());
  for (const indicator of indicators ?? []) {
    const icon = document.createElement("button");
    icon.type = "button";
    icon.className = "indicator";
    icon.dataset.owner = id;
    icon.textContent = "\u25cf";
    icon.title = indicator.tip;
    icon.setAttribute("aria-label", indicator.tip);
    const click = (button) => send({ type: "indicator", window: id, icon: indicator.icon, button });
    icon.addEventListener("click", () => click(0));
    icon.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      click(1);
    });
    strip.append(icon);
  }
}

function apply(changes) {
  for (const change of changes) {
    if (change.tools) applyToolTips(change);
    applyIndicators(change.id, change.destroyed ? [] : change.indicators);
    if (change.destroyed) {
      windows.delete(change.id);
      elements.get(change.id)?.remove();
      elements.delete(change.id);
      continue;
    }
    windows.set(change.id, change);
    let element = elements.get(change.id);
    if (!element) {
      element = create(change);
      element.dataset.window = change.id;
      elements.set(change.id, element);
    }
    const parent = change.parent ? elements.get(change.parent)?.querySelector(":scope > .client") ??
      elements.get(change.parent) : document.getElementById("desktop");
    if (parent && element.parentNode !== parent) parent.append(element);
    // A child whose state came before its parent's (a combo box's edit) waits for the parent.
    if (!parent) waitingChildren.set(change.parent, [...(waitingChildren.get(change.parent) ?? []), element]);
    for (const child of waitingChildren.get(change.id) ?? []) {
      if (!child.parentNode && elements.get(Number(child.dataset.window)) === child) {
        (element.querySelector(":scope > .client") ?? element).append(child);
      }
    }
    waitingChildren.delete(change.id);
    update(element, change);
    if (toolTips.has(change.id)) element.setAttribute("title", toolTips.get(change.id));
  }
}

// The browser's viewport is the screen of the server's windows. A top-level window's
// rectangle is its client area here, and the page draws its border, caption and menu bar
// around it: the screen told is the viewport less the most the page draws around one. Sent
// when it changes.
let toldScreen = "";
function sendViewport() {
  let aroundWidth = 0;
  let aroundHeight = 0;
  for (const frame of document.querySelectorAll("#desktop > .window:not([hidden])")) {
    const client = frame.querySelector(":scope > .client");
    aroundWidth = Math.max(aroundWidth, frame.offsetWidth - client.offsetWidth);
    aroundHeight = Math.max(aroundHeight, frame.offsetHeight - client.offsetHeight);
  }
  const width = window.innerWidth - aroundWidth;
  const height = window.innerHeight - aroundHeight;
  if (toldScreen === `${width}x${height}`) return;
  toldScreen = `${width}x${height}`;
  send({ type: "viewport", width, height });
}

let resizing = 0;
window.addEventListener("resize", () => {
  clearTimeout(resizing);
  resizing = setTimeout(sendViewport, 200);
});

function notice(text) {
  const box = document.getElementById("notice");
  box.textContent = text;
  box.hidden = false;
}

function connect() {
  // Whether the server answered at all: a socket closed before any word from the server was
  // refused for want of a session (the login form then shows); one closed after the server's
  // own notice (another browser edits, the session expired) shows only that notice.
  let answered = false;
  socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    answered = true;
    if (message.type === "hello") {
      toldScreen = "";
      sendViewport();
    } else if (message.type === "windows") {
      apply(message.changes);
      sendViewport();
    } else if (message.type === "open") {
      // Another program's page on this machine, in a tab of its own that cannot reach this one.
      const tab = window.open(message.address, "_blank");
      if (tab) tab.opener = null;
      else notice("The browser did not open a new tab for " + message.address + ". Open that address to go on.");
    } else if (message.type === "clipboard") {
      navigator.clipboard?.writeText(message.text).catch(() => {});
    } else if (message.type === "busy" || message.type === "expired") {
      notice(message.message);
    }
  });
  socket.addEventListener("close", () => {
    if (!answered) document.getElementById("login").hidden = false;
    else if (document.getElementById("notice").hidden) notice("The connection to the server was lost. Reload the page.");
  });
}

// The menus drawn by the page answer the keyboard as a menu bar does: Alt and a menu's
// letter opens it, the arrows move through its items (up and down) and to the neighbouring
// menus (left and right), Enter chooses, Escape closes. True when the key was the menus'.
function menuKey(event) {
  const inMenu = event.target.closest?.(".menubar");
  if (event.altKey && !event.ctrlKey && /^[a-z0-9]$/i.test(event.key)) {
    const frame = event.target.closest?.("#desktop > .window") ?? [...document.querySelectorAll("#desktop > .window")]
      .reverse().find((window) => !window.hidden && !window.inert);
    const open = frame?.querySelector(`:scope > .menubar > .top > button[data-mnemonic="${event.key.toLowerCase()}"]`);
    if (!open || frame.inert) return false;
    openTopMenu(open.parentElement);
    return true;
  }
  if (!inMenu) return false;
  const list = event.target.closest(".menu");
  const top = event.target.closest(".top");
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (step && list) {
    const items = [...list.querySelectorAll(":scope > li > button:not([disabled])")];
    const at = items.indexOf(event.target);
    items[(at + step + items.length) % items.length]?.focus();
    return true;
  }
  if (step && !list) {
    openTopMenu(top);
    return true;
  }
  if (event.key === "ArrowRight" && event.target.getAttribute("aria-haspopup")) {
    const popup = event.target.nextElementSibling;
    popup.hidden = false;
    popup.querySelector("button:not([disabled])")?.focus();
    return true;
  }
  const side = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
  if (side) {
    const tops = [...inMenu.querySelectorAll(":scope > .top")];
    openTopMenu(tops[(tops.indexOf(top) + side + tops.length) % tops.length]);
    return true;
  }
  if (event.key === "Escape") {
    closeMenus();
    top.querySelector(":scope > button").blur();
    return true;
  }
  return false;
}

// Opens a menu of the bar, closing the others, with the focus on its first item it can choose.
function openTopMenu(top) {
  closeMenus();
  const list = top.querySelector(":scope > .menu");
  if (!list) {
    top.querySelector(":scope > button").focus();
    return;
  }
  list.hidden = false;
  (list.querySelector(":scope > li > button:not([disabled])") ?? top.querySelector(":scope > button")).focus();
}

// Keys the server's windows take themselves: accelerators (with Ctrl or Alt), function keys,
// Enter and Escape (a dialog's default and cancel buttons). Tab and the arrows stay with the
// page, which moves the focus as the server's dialogs do.
document.addEventListener("keydown", (event) => {
  if (event.target.closest?.("#login")) return;
  if (menuKey(event)) {
    event.preventDefault();
    return;
  }
  const functionKey = /^F([1-9]|1[0-2])$/.test(event.key) || event.key === "ContextMenu";
  const dialogKey = (event.key === "Enter" && event.target.tagName !== "BUTTON") || event.key === "Escape";
  const accelerator = (event.ctrlKey || event.altKey) && !["Control", "Alt", "Shift"].includes(event.key);
  if (!functionKey && !dialogKey && !accelerator) return;
  if (event.key === "Escape") closeMenus();
  const target = event.target.closest?.("[data-window]") ?? [...document.querySelectorAll("#desktop > .window")]
    .reverse().find((frame) => !frame.hidden && !frame.inert);
  if (!target || event.keyCode < 1 || event.keyCode > 254) return;
  // The clipboard keys of the page's own text fields stay the browser's; a paste elsewhere
  // comes as the paste event's text (below).
  if (event.ctrlKey && ["c", "v", "x", "a"].includes(event.key.toLowerCase()) && event.target.matches("input,select,textarea"))
    return;
  if (event.ctrlKey && event.key.toLowerCase() === "v") return;
  if (accelerator || functionKey) event.preventDefault();
  const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  send({ type: "key", window: Number(target.dataset.window), key: event.keyCode, modifiers });
});

// The focus the user moves in the page (a click, Tab) moves to the same window on the server.
document.addEventListener("focusin", (event) => {
  const control = event.target.closest?.(".control[data-window]");
  if (!control || control.closest("[inert]")) return;
  const id = Number(control.dataset.window);
  if (id === serverFocus && !sentFocus.length) return;
  sentFocus.push(id);
  if (sentFocus.length > 16) sentFocus.shift();
  send({ type: "focus", window: id });
});

// A right click elsewhere on a list or tree view (off its items) or on another control asks
// for its context menu; the page's own text fields keep the browser's.
document.addEventListener("contextmenu", (event) => {
  if (event.target.closest("input,select,textarea,#login,.menubar,.menu")) return;
  const control = event.target.closest(".control[data-window]");
  event.preventDefault();
  if (control && !control.closest("[inert]")) send({ type: "context", window: Number(control.dataset.window), index: -1 });
});

// A paste outside the page's own text fields: the browser's clipboard text goes to the server's
// clipboard and the focused window gets Ctrl+V.
document.addEventListener("paste", (event) => {
  if (event.target.closest?.("input,select,textarea,#login")) return;
  const text = event.clipboardData?.getData("text/plain") ?? "";
  const target = event.target.closest?.("[data-window]");
  if (!target || !text || text.length > 4096) return;
  event.preventDefault();
  send({ type: "paste", window: Number(target.dataset.window), text });
});

// A point of the page in the client area of a window's element.
function clientPoint(element, x, y) {
  const box = (element.querySelector(":scope > .client") ?? element).getBoundingClientRect();
  const clamp = (value) => Math.max(-32767, Math.min(32767, Math.round(value)));
  return [clamp(x - box.left), clamp(y - box.top)];
}

// A drag with the left button over the drawn windows (rows, items, a splitter's bar, a view)
// goes to the server as one drag, from where it started to where it was let go; the page's
// own controls and scroll bars keep theirs.
let dragStart = null;
document.addEventListener("mousedown", (event) => {
  dragStart = null;
  if (event.button !== 0 || event.target.closest("input,select,textarea,button,label,#login,.menubar,.menu,.caption")) {
    return;
  }
  if (event.offsetX >= event.target.clientWidth || event.offsetY >= event.target.clientHeight) return;
  const source = event.target.closest("[data-window]");
  if (source) dragStart = { source, x: event.clientX, y: event.clientY };
});
document.addEventListener("mouseup", (event) => {
  const start = dragStart;
  dragStart = null;
  if (!start || Math.hypot(event.clientX - start.x, event.clientY - start.y) < 5) return;
  const target = document.elementFromPoint(event.clientX, event.clientY)?.closest("[data-window]");
  if (!target || target.closest("[inert]")) return;
  const [x, y] = clientPoint(start.source, start.x, start.y);
  const [tx, ty] = clientPoint(target, event.clientX, event.clientY);
  send({ type: "drag", window: Number(start.source.dataset.window), x, y,
    target: Number(target.dataset.window), tx, ty });
});

document.getElementById("login").addEventListener("submit", async (event) => {
  event.preventDefault();
  const form = event.target;
  const answer = await fetch("/login", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ user: form.user.value, password: form.password.value }),
  });
  if (answer.ok) {
    form.hidden = true;
    connect();
  } else {
    document.getElementById("login-error").textContent = await answer.text();
  }
});

connect();
