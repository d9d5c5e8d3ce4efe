// Draws the server's window tree and sends the user's input back. The server sends
// {"type":"windows","changes":[...]} with each changed window's state (or {"id","destroyed"});
// the page sends {"type":"click"|"text"|"choose"|"key","window":id,...}.
"use strict";

const BS_TYPEMASK = 0xf, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3, BS_RADIOBUTTON = 4, BS_3STATE = 5,
  BS_AUTO3STATE = 6, BS_GROUPBOX = 7, BS_AUTORADIOBUTTON = 9, ES_PASSWORD = 0x20, WS_TABSTOP = 0x10000;
const windows = new Map();   // id -> state
const elements = new Map();  // id -> element
let socket = null;

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

// A caption without its mnemonic marks ("&Yes" -> "Yes", "&&" -> "&").
function plain(text) {
  return text.replace(/&(&?)/g, "$1");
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
    case "Edit": {
      const edit = document.createElement("input");
      edit.type = state.style & ES_PASSWORD ? "password" : "text";
      edit.addEventListener("change", () => send({ type: "text", window: id, text: edit.value }));
      edit.addEventListener("keydown", (event) => {
        if (event.key === "Enter") send({ type: "text", window: id, text: edit.value });
      });
      return edit;
    }
    case "ListBox":
    case "ComboBox": {
      const select = document.createElement("select");
      if (state.class === "ListBox") select.size = 2;
      select.addEventListener("change", () => send({ type: "choose", window: id, index: select.selectedIndex }));
      return select;
    }
    default: {
      const other = document.createElement("div");
      other.className = "static";
      return other;
    }
  }
}

// Brings the element up to the window's state.
function update(element, state) {
  const [x, y, width, height] = state.rect;
  if (!state.parent) {
    element.style.left = x + "px";
    element.style.top = y + "px";
    element.querySelector(".client").style.width = width + "px";
    element.querySelector(".client").style.height = height + "px";
    element.querySelector(".caption").textContent = state.text;
    element.hidden = !state.visible;
    // A window disabled by a modal dialog or message box over it takes no input.
    element.inert = !state.enabled;
    element.classList.toggle("disabled", !state.enabled);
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
    case "BUTTON": element.textContent = plain(state.text); break;
    case "FIELDSET": element.firstChild.textContent = plain(state.text); break;
    case "LABEL":
      element.lastChild.textContent = plain(state.text);
      input.checked = state.check === 1;
      input.indeterminate = state.check === 2;
      break;
    case "INPUT": if (document.activeElement !== element) element.value = state.text; break;
    case "SELECT":
      element.replaceChildren(...(state.items || []).map((text) => new Option(text)));
      element.selectedIndex = state.selection;
      break;
    default: element.textContent = state.text;
  }
  if (state.focus && document.activeElement !== input) input.focus();
}

function apply(changes) {
  for (const change of changes) {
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
    update(element, change);
  }
}

function notice(text) {
  const box = document.getElementById("notice");
  box.textContent = text;
  box.hidden = false;
}

function connect() {
  let opened = false;
  socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    if (message.type === "hello") opened = true;
    else if (message.type === "windows") apply(message.changes);
    else if (message.type === "busy" || message.type === "expired") notice(message.message);
  });
  socket.addEventListener("close", () => {
    if (!opened) document.getElementById("login").hidden = false;
    else if (document.getElementById("notice").hidden) notice("The connection to the server was lost. Reload the page.");
  });
}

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
